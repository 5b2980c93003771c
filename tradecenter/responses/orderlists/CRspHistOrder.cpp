/*
 * Parses history orders and files them under the id of the request that asked, so callers fetch
 * their own result by id. The parse step fills two maps, one with page records and one with order
 * lists. GetPageInfo looks into the first; GetHistOrders takes from the second and drops the page
 * record of the same id. Call GetPageInfo first, because the record is gone once the list is
 * taken.
 */
#include "CRspHistOrder.h"

namespace {

const CTradeResponse::TextKey<CRspHistOrder::StHistOrder> kStHistOrderKeys[] = {
    {"order_no", &CRspHistOrder::StHistOrder::order_no},
    {"bs_flag", &CRspHistOrder::StHistOrder::bs_flag},
    {"bs_desc", &CRspHistOrder::StHistOrder::bs_desc},
    {"order_type", &CRspHistOrder::StHistOrder::order_type},
    {"order_type_desc", &CRspHistOrder::StHistOrder::order_type_desc},
    {"input_channel", &CRspHistOrder::StHistOrder::input_channel},
    {"order_status", &CRspHistOrder::StHistOrder::order_status},
    {"order_status_desc", &CRspHistOrder::StHistOrder::order_status_desc},
    {"order_sub_status", &CRspHistOrder::StHistOrder::order_sub_status},
    {"reject_reason", &CRspHistOrder::StHistOrder::reject_reason},
    {"create_time", &CRspHistOrder::StHistOrder::create_time},
    {"updated_time", &CRspHistOrder::StHistOrder::updated_time},
    {"symbol", &CRspHistOrder::StHistOrder::symbol},
    {"name", &CRspHistOrder::StHistOrder::name},
    {"exchange", &CRspHistOrder::StHistOrder::exchange},
    {"market", &CRspHistOrder::StHistOrder::market},
    {"level", &CRspHistOrder::StHistOrder::level},
    {"ei", &CRspHistOrder::StHistOrder::ei},
    {"ccy", &CRspHistOrder::StHistOrder::ccy},
    {"price", &CRspHistOrder::StHistOrder::price},
    {"qty", &CRspHistOrder::StHistOrder::qty},
    {"exec_price", &CRspHistOrder::StHistOrder::exec_price},
    {"exec_qty", &CRspHistOrder::StHistOrder::exec_qty},
    {"outstand_qty", &CRspHistOrder::StHistOrder::outstand_qty},
    {"avail_sell_qty", &CRspHistOrder::StHistOrder::avail_sell_qty},
};

} // namespace

std::vector<CRspHistOrder::StHistOrder> CRspHistOrder::GetHistOrders(unsigned int id)
{
    // Leaves before the erase, so asking for an id without a list does not discard a page record.
    if (list.find(id) == list.end())
        return {};
    page_info.erase(id);
    return TakeForCall(list, id);
}

CRspHistOrder::StPageInfo CRspHistOrder::GetPageInfo(unsigned int id)
{
    return PeekForCall(page_info, id);
}

void CRspHistOrder::ResetForReply()
{
    // Both maps are named here because they can still hold results of earlier calls that nobody
    // has fetched.
    ResetKeeping(*this, &CRspHistOrder::page_info, &CRspHistOrder::list);
}

// data is dereferenced at once, so it must not be null.
void CRspHistOrder::ParseDatainJson(const QJsonObject* data, const CHttpRequest* request)
{
    // The page record is taken with its list: without one, nobody would take it.
    if (!data->value(QLatin1String("list")).isArray())
        return;
    // A list without a readable page record is still stored below.
    if (std::optional<TradePageInfo> page = ReadPageInfo(data))
        StoreForCall(page_info, request, *page);
    std::vector<StHistOrder> orders =
        ReadList<StHistOrder>(data, "list", [this](const QJsonObject* item, StHistOrder& record) {
            ReadTexts(item, record, kStHistOrderKeys);
            std::string cancellable;
            // enable_cancel is a bool here, so it is read apart from the text table. Just the
            // exact text "1" gives true; "0" or "true" gives false.
            GetStr(item, "enable_cancel", cancellable);
            record.enable_cancel = cancellable == "1";
            // The icon is a nested object with its own key table; without it, record.icon keeps
            // its defaults.
            if (const std::optional<QJsonObject> icon = ReadObject(item, "icon"))
                ReadTexts(&*icon, record.icon, kTradeIconKeys);
        });
    StoreForCall(list, request, std::move(orders));
}
