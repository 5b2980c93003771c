/*
 * Parses the history orders of the ST account into one list. Unlike the replies that file their
 * lists by request id, this one ignores the request, so the list holds the orders of the reply
 * parsed last. A caller that needs an earlier page has to copy it before the next reply is parsed.
 */
#include "CRspHistoryOrderST.h"

namespace {

// Pairs each JSON key with the text member it fills. Prices, quantities and enable_cancel stay
// text as well, so any conversion is left to the code that uses the records.
const CTradeResponse::TextKey<CRspHistoryOrderST::StHistOrderST> kStHistOrderSTKeys[] = {
    {"uic", &CRspHistoryOrderST::StHistOrderST::uic},
    {"asset_type", &CRspHistoryOrderST::StHistOrderST::asset_type},
    {"order_no", &CRspHistoryOrderST::StHistOrderST::order_no},
    {"bs_flag", &CRspHistoryOrderST::StHistOrderST::bs_flag},
    {"bs_desc", &CRspHistoryOrderST::StHistOrderST::bs_desc},
    {"order_type", &CRspHistoryOrderST::StHistOrderST::order_type},
    {"order_type_desc", &CRspHistoryOrderST::StHistOrderST::order_type_desc},
    {"order_status", &CRspHistoryOrderST::StHistOrderST::order_status},
    {"order_status_desc", &CRspHistoryOrderST::StHistOrderST::order_status_desc},
    {"create_time", &CRspHistoryOrderST::StHistOrderST::create_time},
    {"updated_time", &CRspHistoryOrderST::StHistOrderST::updated_time},
    {"price", &CRspHistoryOrderST::StHistOrderST::price},
    {"qty", &CRspHistoryOrderST::StHistOrderST::qty},
    {"exec_price", &CRspHistoryOrderST::StHistOrderST::exec_price},
    {"exec_qty", &CRspHistoryOrderST::StHistOrderST::exec_qty},
    {"outstand_qty", &CRspHistoryOrderST::StHistOrderST::outstand_qty},
    {"enable_cancel", &CRspHistoryOrderST::StHistOrderST::enable_cancel},
    {"total_amount", &CRspHistoryOrderST::StHistOrderST::total_amount},
    {"tif", &CRspHistoryOrderST::StHistOrderST::tif},
    {"reject_reason", &CRspHistoryOrderST::StHistOrderST::reject_reason},
    {"symbol", &CRspHistoryOrderST::StHistOrderST::symbol},
    {"exchange", &CRspHistoryOrderST::StHistOrderST::exchange},
    {"name", &CRspHistoryOrderST::StHistOrderST::name},
    {"market", &CRspHistoryOrderST::StHistOrderST::market},
    {"ei", &CRspHistoryOrderST::StHistOrderST::ei},
    {"ccy", &CRspHistoryOrderST::StHistOrderST::ccy},
    {"ccy_name", &CRspHistoryOrderST::StHistOrderST::ccy_name},
};

} // namespace

void CRspHistoryOrderST::ResetForReply()
{
    ResetKeeping(*this);
}

void CRspHistoryOrderST::ParseDatainJson(const QJsonObject* data, const CHttpRequest*)
{
    // Assigns instead of appending: after a reply with 20 orders and then one with 5, the list
    // holds 5.
    list = ReadList(data, "list", kStHistOrderSTKeys);
}
