/*
 * Keeps history orders of the IB account per request id, in one map for page records and one for
 * lists. A reply whose list is not an array stores neither; otherwise the page record goes in
 * first, if there is one, and then the list. Fetching the list also erases its page record, so
 * GetPageInfo has to come before GetHistOrders.
 */
#include "CRspHistoryOrderIB.h"

namespace {

// Every field of the order is text, enable_cancel included, so this table alone describes the
// whole record. A new field needs both a member and an entry here.
const CTradeResponse::TextKey<CRspHistoryOrderIB::StHistOrderIB> kStHistOrderIBKeys[] = {
    {"order_no", &CRspHistoryOrderIB::StHistOrderIB::order_no},
    {"bs_flag", &CRspHistoryOrderIB::StHistOrderIB::bs_flag},
    {"bs_desc", &CRspHistoryOrderIB::StHistOrderIB::bs_desc},
    {"order_type", &CRspHistoryOrderIB::StHistOrderIB::order_type},
    {"order_type_desc", &CRspHistoryOrderIB::StHistOrderIB::order_type_desc},
    {"exchange", &CRspHistoryOrderIB::StHistOrderIB::exchange},
    {"order_status", &CRspHistoryOrderIB::StHistOrderIB::order_status},
    {"order_status_desc", &CRspHistoryOrderIB::StHistOrderIB::order_status_desc},
    {"create_time", &CRspHistoryOrderIB::StHistOrderIB::create_time},
    {"updated_time", &CRspHistoryOrderIB::StHistOrderIB::updated_time},
    {"ccy", &CRspHistoryOrderIB::StHistOrderIB::ccy},
    {"price", &CRspHistoryOrderIB::StHistOrderIB::price},
    {"qty", &CRspHistoryOrderIB::StHistOrderIB::qty},
    {"exec_price", &CRspHistoryOrderIB::StHistOrderIB::exec_price},
    {"exec_qty", &CRspHistoryOrderIB::StHistOrderIB::exec_qty},
    {"outstand_qty", &CRspHistoryOrderIB::StHistOrderIB::outstand_qty},
    {"enable_cancel", &CRspHistoryOrderIB::StHistOrderIB::enable_cancel},
    {"symbol", &CRspHistoryOrderIB::StHistOrderIB::symbol},
    {"name", &CRspHistoryOrderIB::StHistOrderIB::name},
    {"market", &CRspHistoryOrderIB::StHistOrderIB::market},
    {"level", &CRspHistoryOrderIB::StHistOrderIB::level},
    {"ei", &CRspHistoryOrderIB::StHistOrderIB::ei},
};

} // namespace

std::vector<CRspHistoryOrderIB::StHistOrderIB> CRspHistoryOrderIB::GetHistOrders(unsigned int id)
{
    // An unknown id yields an empty vector and leaves page_info as it was.
    if (list.find(id) == list.end())
        return {};
    page_info.erase(id);
    return TakeForCall(list, id);
}

CRspHistoryOrderIB::StPageInfoIB CRspHistoryOrderIB::GetPageInfo(unsigned int id)
{
    return PeekForCall(page_info, id);
}

void CRspHistoryOrderIB::ResetForReply()
{
    // Results of other calls may still be waiting in these two maps, so both are named here.
    ResetKeeping(*this, &CRspHistoryOrderIB::page_info, &CRspHistoryOrderIB::list);
}

// data must not be null, since it is used without a test.
void CRspHistoryOrderIB::ParseDatainJson(const QJsonObject* data, const CHttpRequest* request)
{
    // The page record is taken with its list: without one, nobody would take it.
    if (!data->value(QLatin1String("list")).isArray())
        return;
    if (std::optional<TradePageInfo> page = ReadPageInfo(data))
        StoreForCall(page_info, request, *page);
    // An empty array also gets this far, unlike a missing list.
    StoreForCall(list, request, ReadList(data, "list", kStHistOrderIBKeys));
}
