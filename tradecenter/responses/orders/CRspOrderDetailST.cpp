/*
 * Fills the members of the response object straight from the data of an ST order detail reply.
 * There is no map and no request id, so the object describes one order at a time, and a caller who
 * needs two orders side by side has to copy the values.
 */
#include "CRspOrderDetailST.h"

namespace {

// The table refers to members of the response class itself, so a new detail needs both a member in
// the header and a row here; a member without a row would stay empty.
const CTradeResponse::TextKey<CRspOrderDetailST> kOwnKeys[] = {
    {"uic", &CRspOrderDetailST::uic},
    {"order_no", &CRspOrderDetailST::order_no},
    {"bs_flag", &CRspOrderDetailST::bs_flag},
    {"bs_desc", &CRspOrderDetailST::bs_desc},
    {"order_type", &CRspOrderDetailST::order_type},
    {"order_type_desc", &CRspOrderDetailST::order_type_desc},
    {"order_status", &CRspOrderDetailST::order_status},
    {"order_status_desc", &CRspOrderDetailST::order_status_desc},
    {"create_time", &CRspOrderDetailST::create_time},
    {"updated_time", &CRspOrderDetailST::updated_time},
    {"price", &CRspOrderDetailST::price},
    {"qty", &CRspOrderDetailST::qty},
    {"exec_price", &CRspOrderDetailST::exec_price},
    {"exec_qty", &CRspOrderDetailST::exec_qty},
    {"outstand_qty", &CRspOrderDetailST::outstand_qty},
    {"enable_cancel", &CRspOrderDetailST::enable_cancel},
    {"total_amount", &CRspOrderDetailST::total_amount},
    {"tif", &CRspOrderDetailST::tif},
    {"reject_reason", &CRspOrderDetailST::reject_reason},
    {"symbol", &CRspOrderDetailST::symbol},
    {"exchange", &CRspOrderDetailST::exchange},
    {"name", &CRspOrderDetailST::name},
    {"market", &CRspOrderDetailST::market},
    {"ei", &CRspOrderDetailST::ei},
    {"ccy", &CRspOrderDetailST::ccy},
    {"ccy_name", &CRspOrderDetailST::ccy_name},
};

} // namespace

void CRspOrderDetailST::ResetForReply()
{
    // No member is named to be kept, so values of the previous order do not linger.
    ResetKeeping(*this);
}

void CRspOrderDetailST::ParseDatainJson(const QJsonObject* data, const CHttpRequest*)
{
    ReadTexts(data, *this, kOwnKeys);
}
