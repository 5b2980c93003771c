/*
 * Fills the members of the response object straight from the data of an IB order detail reply.
 * There is no map and no request id, so the object describes one order at a time, and a caller who
 * needs two orders side by side has to copy the values.
 */
#include "CRspOrderDetailIB.h"

namespace {

// The table refers to members of the response class itself, so a new detail needs both a member in
// the header and a row here.
const CTradeResponse::TextKey<CRspOrderDetailIB> kOwnKeys[] = {
    {"order_no", &CRspOrderDetailIB::order_no},
    {"bs_flag", &CRspOrderDetailIB::bs_flag},
    {"bs_desc", &CRspOrderDetailIB::bs_desc},
    {"order_type", &CRspOrderDetailIB::order_type},
    {"order_type_desc", &CRspOrderDetailIB::order_type_desc},
    {"exchange", &CRspOrderDetailIB::exchange},
    {"order_status", &CRspOrderDetailIB::order_status},
    {"order_status_desc", &CRspOrderDetailIB::order_status_desc},
    {"create_time", &CRspOrderDetailIB::create_time},
    {"updated_time", &CRspOrderDetailIB::updated_time},
    {"price", &CRspOrderDetailIB::price},
    {"qty", &CRspOrderDetailIB::qty},
    {"enable_cancel", &CRspOrderDetailIB::enable_cancel},
    {"exec_price", &CRspOrderDetailIB::exec_price},
    {"exec_qty", &CRspOrderDetailIB::exec_qty},
    {"outstand_qty", &CRspOrderDetailIB::outstand_qty},
    {"tif", &CRspOrderDetailIB::tif},
    {"symbol", &CRspOrderDetailIB::symbol},
    {"name", &CRspOrderDetailIB::name},
    {"market", &CRspOrderDetailIB::market},
    {"level", &CRspOrderDetailIB::level},
    {"ei", &CRspOrderDetailIB::ei},
    {"ccy", &CRspOrderDetailIB::ccy},
    {"ccy_name", &CRspOrderDetailIB::ccy_name},
};

} // namespace

void CRspOrderDetailIB::ResetForReply()
{
    // No member is named to be kept, so values of the previous order do not linger.
    ResetKeeping(*this);
}

void CRspOrderDetailIB::ParseDatainJson(const QJsonObject* data, const CHttpRequest*)
{
    ReadTexts(data, *this, kOwnKeys);
}
