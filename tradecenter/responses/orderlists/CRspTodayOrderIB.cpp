/*
 * Parses today's orders of the IB account into one list through a key table. The request is
 * ignored and nothing is filed by id, so the list shows the reply parsed last.
 */
#include "CRspTodayOrderIB.h"

namespace {

// All members are text and no element has a nested object, so ReadList can work from this table
// without a callback. A member without an entry here would stay empty.
const CTradeResponse::TextKey<CRspTodayOrderIB::StTodayOrderIB> kStTodayOrderIBKeys[] = {
    {"order_no", &CRspTodayOrderIB::StTodayOrderIB::order_no},
    {"bs_flag", &CRspTodayOrderIB::StTodayOrderIB::bs_flag},
    {"bs_desc", &CRspTodayOrderIB::StTodayOrderIB::bs_desc},
    {"order_type", &CRspTodayOrderIB::StTodayOrderIB::order_type},
    {"order_type_desc", &CRspTodayOrderIB::StTodayOrderIB::order_type_desc},
    {"exchange", &CRspTodayOrderIB::StTodayOrderIB::exchange},
    {"order_status", &CRspTodayOrderIB::StTodayOrderIB::order_status},
    {"order_status_desc", &CRspTodayOrderIB::StTodayOrderIB::order_status_desc},
    {"create_time", &CRspTodayOrderIB::StTodayOrderIB::create_time},
    {"updated_time", &CRspTodayOrderIB::StTodayOrderIB::updated_time},
    {"ccy", &CRspTodayOrderIB::StTodayOrderIB::ccy},
    {"price", &CRspTodayOrderIB::StTodayOrderIB::price},
    {"qty", &CRspTodayOrderIB::StTodayOrderIB::qty},
    {"exec_price", &CRspTodayOrderIB::StTodayOrderIB::exec_price},
    {"exec_qty", &CRspTodayOrderIB::StTodayOrderIB::exec_qty},
    {"outstand_qty", &CRspTodayOrderIB::StTodayOrderIB::outstand_qty},
    {"enable_cancel", &CRspTodayOrderIB::StTodayOrderIB::enable_cancel},
    {"symbol", &CRspTodayOrderIB::StTodayOrderIB::symbol},
    {"name", &CRspTodayOrderIB::StTodayOrderIB::name},
    {"market", &CRspTodayOrderIB::StTodayOrderIB::market},
    {"level", &CRspTodayOrderIB::StTodayOrderIB::level},
    {"ei", &CRspTodayOrderIB::StTodayOrderIB::ei},
};

} // namespace

void CRspTodayOrderIB::ResetForReply()
{
    ResetKeeping(*this);
}

void CRspTodayOrderIB::ParseDatainJson(const QJsonObject* data, const CHttpRequest*)
{
    // Replaces the whole list: an order that was in the previous reply but not in this one is gone
    // afterwards.
    list = ReadList(data, "list", kStTodayOrderIBKeys);
}
