/*
 * Reads the details of one order from each successful reply and files them in order_details under
 * the order number found in the data. The map outlives the single reply, so several orders stay
 * available side by side for GetOrderDetail.
 */
#include "CRspOrderDetail.h"

namespace {

const CTradeResponse::TextKey<CRspOrderDetail::StChargeInfo> kStChargeInfoKeys[] = {
    {"name", &CRspOrderDetail::StChargeInfo::name},
    {"name_en", &CRspOrderDetail::StChargeInfo::name_en},
    {"amt", &CRspOrderDetail::StChargeInfo::amt},
};

// charge is a single text and is read here, while charge_info is a map and is filled item by item
// in ParseDatainJson.
const CTradeResponse::TextKey<CRspOrderDetail::StOrderDetail> kStOrderDetailKeys[] = {
    {"order_no", &CRspOrderDetail::StOrderDetail::order_no},
    {"bs_flag", &CRspOrderDetail::StOrderDetail::bs_flag},
    {"bs_desc", &CRspOrderDetail::StOrderDetail::bs_desc},
    {"order_type", &CRspOrderDetail::StOrderDetail::order_type},
    {"order_type_desc", &CRspOrderDetail::StOrderDetail::order_type_desc},
    {"input_channel", &CRspOrderDetail::StOrderDetail::input_channel},
    {"exchange", &CRspOrderDetail::StOrderDetail::exchange},
    {"order_status", &CRspOrderDetail::StOrderDetail::order_status},
    {"order_status_desc", &CRspOrderDetail::StOrderDetail::order_status_desc},
    {"order_sub_status", &CRspOrderDetail::StOrderDetail::order_sub_status},
    {"reject_reason", &CRspOrderDetail::StOrderDetail::reject_reason},
    {"create_time", &CRspOrderDetail::StOrderDetail::create_time},
    {"updated_time", &CRspOrderDetail::StOrderDetail::updated_time},
    {"name", &CRspOrderDetail::StOrderDetail::name},
    {"ccy", &CRspOrderDetail::StOrderDetail::ccy},
    {"price", &CRspOrderDetail::StOrderDetail::price},
    {"qty", &CRspOrderDetail::StOrderDetail::qty},
    {"exec_price", &CRspOrderDetail::StOrderDetail::exec_price},
    {"exec_qty", &CRspOrderDetail::StOrderDetail::exec_qty},
    {"outstand_qty", &CRspOrderDetail::StOrderDetail::outstand_qty},
    {"symbol", &CRspOrderDetail::StOrderDetail::symbol},
    {"market", &CRspOrderDetail::StOrderDetail::market},
    {"charge", &CRspOrderDetail::StOrderDetail::charge},
};

} // namespace

CRspOrderDetail::StOrderDetail CRspOrderDetail::GetOrderDetail(const std::string& orderNo)
{
    // find adds nothing for an unknown number, whereas operator[] would file an empty record under
    // it.
    const auto it = order_details.find(orderNo);
    return it == order_details.end() ? StOrderDetail() : it->second;
}

void CRspOrderDetail::ResetForReply()
{
    // Without naming order_details here, the reset would drop the orders filed by earlier replies.
    ResetKeeping(*this, &CRspOrderDetail::order_details);
}

void CRspOrderDetail::ParseDatainJson(const QJsonObject* data, const CHttpRequest*)
{
    if (status != 0.0)
        return; // a refused call files nothing
    StOrderDetail detail;
    ReadTexts(data, detail, kStOrderDetailKeys);
    // The first item of an English name wins.
    for (StChargeInfo& item : ReadList(data, "charge_info", kStChargeInfoKeys))
        detail.charge_info.emplace(item.name_en, std::move(item));
    // std::move is only a cast, so order_no is still intact when the map looks up the key; the
    // contents move afterwards. For a number already filed the whole record is replaced, charges
    // included, and nothing is merged.
    order_details[detail.order_no] = std::move(detail);
}
