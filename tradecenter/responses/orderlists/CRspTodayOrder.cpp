/*
 * Parses today's orders into one list that is shared by all callers, with no request id attached.
 * Each element is filled in two steps: the flat texts through the key table, then the nested icon
 * through a table of its own. The new list is built in full before it is assigned to the member.
 */
#include "CRspTodayOrder.h"

namespace {

// Covers the flat text fields. The icon is missing here because it is an object, not a text; the
// parse step reads it separately.
const CTradeResponse::TextKey<CRspTodayOrder::StTodayOrder> kStTodayOrderKeys[] = {
    {"order_no", &CRspTodayOrder::StTodayOrder::order_no},
    {"bs_flag", &CRspTodayOrder::StTodayOrder::bs_flag},
    {"bs_desc", &CRspTodayOrder::StTodayOrder::bs_desc},
    {"order_type", &CRspTodayOrder::StTodayOrder::order_type},
    {"order_type_desc", &CRspTodayOrder::StTodayOrder::order_type_desc},
    {"input_channel", &CRspTodayOrder::StTodayOrder::input_channel},
    {"order_status", &CRspTodayOrder::StTodayOrder::order_status},
    {"order_status_desc", &CRspTodayOrder::StTodayOrder::order_status_desc},
    {"order_sub_status", &CRspTodayOrder::StTodayOrder::order_sub_status},
    {"reject_reason", &CRspTodayOrder::StTodayOrder::reject_reason},
    {"create_time", &CRspTodayOrder::StTodayOrder::create_time},
    {"updated_time", &CRspTodayOrder::StTodayOrder::updated_time},
    {"symbol", &CRspTodayOrder::StTodayOrder::symbol},
    {"name", &CRspTodayOrder::StTodayOrder::name},
    {"exchange", &CRspTodayOrder::StTodayOrder::exchange},
    {"market", &CRspTodayOrder::StTodayOrder::market},
    {"level", &CRspTodayOrder::StTodayOrder::level},
    {"ei", &CRspTodayOrder::StTodayOrder::ei},
    {"ccy", &CRspTodayOrder::StTodayOrder::ccy},
    {"ccy_name", &CRspTodayOrder::StTodayOrder::ccy_name},
    {"price", &CRspTodayOrder::StTodayOrder::price},
    {"qty", &CRspTodayOrder::StTodayOrder::qty},
    {"exec_price", &CRspTodayOrder::StTodayOrder::exec_price},
    {"exec_qty", &CRspTodayOrder::StTodayOrder::exec_qty},
    {"outstand_qty", &CRspTodayOrder::StTodayOrder::outstand_qty},
    {"avail_sell_qty", &CRspTodayOrder::StTodayOrder::avail_sell_qty},
    {"enable_cancel", &CRspTodayOrder::StTodayOrder::enable_cancel},
    {"tif", &CRspTodayOrder::StTodayOrder::tif},
};

} // namespace

void CRspTodayOrder::ResetForReply()
{
    ResetKeeping(*this);
}

void CRspTodayOrder::ParseDatainJson(const QJsonObject* data, const CHttpRequest*)
{
    // The callback form of ReadList is used because a key table alone cannot describe the nested
    // icon. The result replaces the old list, so orders absent from this reply disappear.
    list = ReadList<StTodayOrder>(data, "list", [this](const QJsonObject* item, StTodayOrder& record) {
        ReadTexts(item, record, kStTodayOrderKeys);
        // An element without an icon object is still listed, with its icon left at the defaults.
        if (const std::optional<QJsonObject> icon = ReadObject(item, "icon"))
            ReadTexts(&*icon, record.icon, kTradeIconKeys);
    });
}
