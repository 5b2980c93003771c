/*
 * Gathers the charge total and the itemised charges of a reply in one record and stores it under
 * the id of its request. GetOrderCharge takes it out by that id, so replies to different calls do
 * not mix.
 */
#include "CRspOrderCharge.h"

namespace {

const CTradeResponse::TextKey<CRspOrderCharge::StOrderCharge::StCharge> kStChargeKeys[] = {
    {"name", &CRspOrderCharge::StOrderCharge::StCharge::name},
    {"amt", &CRspOrderCharge::StOrderCharge::StCharge::amt},
};

const CTradeResponse::TextKey<CRspOrderCharge::StOrderCharge> kStOrderChargeKeys[] = {
    {"charge", &CRspOrderCharge::StOrderCharge::charge},
};

} // namespace

CRspOrderCharge::StOrderCharge CRspOrderCharge::GetOrderCharge(unsigned int id)
{
    return TakeForCall(order_charges, id);
}

void CRspOrderCharge::ResetForReply()
{
    // order_charges is kept, so results not yet fetched outlast the next reply.
    ResetKeeping(*this, &CRspOrderCharge::order_charges);
}

void CRspOrderCharge::ParseDatainJson(const QJsonObject* data, const CHttpRequest* request)
{
    StOrderCharge result;
    ReadTexts(data, result, kStOrderChargeKeys);
    // The first item of a name wins.
    for (StOrderCharge::StCharge& item : ReadList(data, "charges", kStChargeKeys))
        result.charges.emplace(item.name, std::move(item));
    StoreForCall(order_charges, request, std::move(result));
}
