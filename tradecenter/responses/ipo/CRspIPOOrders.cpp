/*
 * Stores each reply's applications and page record under the id of its request and hands them out
 * by that id. Reading the page record leaves it in place, while taking the list removes both, so
 * the page record has to be read first.
 */
#include "CRspIPOOrders.h"

namespace {

const CTradeResponse::TextKey<CRspIPOOrders::StIPOOrder> kStIPOOrderKeys[] = {
    {"ipo_id", &CRspIPOOrders::StIPOOrder::ipo_id},
    {"name", &CRspIPOOrders::StIPOOrder::name},
    {"symbol", &CRspIPOOrders::StIPOOrder::symbol},
    {"exchange_code", &CRspIPOOrders::StIPOOrder::exchange_code},
    {"apply_qty", &CRspIPOOrders::StIPOOrder::apply_qty},
    {"actual_qty", &CRspIPOOrders::StIPOOrder::actual_qty},
    {"price", &CRspIPOOrders::StIPOOrder::price},
    {"apply_amt", &CRspIPOOrders::StIPOOrder::apply_amt},
    {"loan_amt", &CRspIPOOrders::StIPOOrder::loan_amt},
    {"listing_date", &CRspIPOOrders::StIPOOrder::listing_date},
    {"allot_date", &CRspIPOOrders::StIPOOrder::allot_date},
    {"status", &CRspIPOOrders::StIPOOrder::status},
    {"refund_amt", &CRspIPOOrders::StIPOOrder::refund_amt},
    {"close_time", &CRspIPOOrders::StIPOOrder::close_time},
    {"apply_date", &CRspIPOOrders::StIPOOrder::apply_date},
    {"interest", &CRspIPOOrders::StIPOOrder::interest},
    {"frozen_date", &CRspIPOOrders::StIPOOrder::frozen_date},
    {"ipo_status", &CRspIPOOrders::StIPOOrder::ipo_status},
    {"process_status", &CRspIPOOrders::StIPOOrder::process_status},
    {"created_time", &CRspIPOOrders::StIPOOrder::created_time},
    {"true_listing_date", &CRspIPOOrders::StIPOOrder::true_listing_date},
    {"allow_web_cancel", &CRspIPOOrders::StIPOOrder::allow_web_cancel},
    {"updated_time", &CRspIPOOrders::StIPOOrder::updated_time},
    {"cancel_time", &CRspIPOOrders::StIPOOrder::cancel_time},
};

} // namespace

std::vector<CRspIPOOrders::StIPOOrder> CRspIPOOrders::GetIPOOrder(unsigned int id)
{
    // Without a stored list nothing is removed, so asking before the reply has arrived does no
    // harm to a later call.
    if (list.find(id) == list.end())
        return {};
    // With lists waiting for calls 7 and 8, taking 7 removes its page record and list and leaves 8
    // untouched; asking for 7 again gives an empty list.
    page_info.erase(id);
    return TakeForCall(list, id);
}

CRspIPOOrders::StPageInfo CRspIPOOrders::GetPageInfo(unsigned int id)
{
    return PeekForCall(page_info, id);
}

void CRspIPOOrders::ResetForReply()
{
    // Results are spared here since a new reply may arrive before the caller has taken those of an
    // earlier request.
    ResetKeeping(*this, &CRspIPOOrders::page_info, &CRspIPOOrders::list);
}

void CRspIPOOrders::ParseDatainJson(const QJsonObject* data, const CHttpRequest* request)
{
    // The page record is taken with its list: without one, nobody would take it.
    if (!data->value(QLatin1String("list")).isArray())
        return;
    // A list without page data is still stored; GetPageInfo then has only zeros to give.
    if (std::optional<TradePageInfo> page = ReadPageInfo(data))
        StoreForCall(page_info, request, *page);
    // An empty array is stored as well, and its entry stays until GetIPOOrder takes it.
    StoreForCall(list, request, ReadList(data, "list", kStIPOOrderKeys));
}
