/*
 * Reads the order number into the response object itself, so only the latest one is held.
 */
#include "CRspOrderAddIB.h"

namespace {

const CTradeResponse::TextKey<CRspOrderAddIB> kOwnKeys[] = {
    {"order_no", &CRspOrderAddIB::order_no},
};

} // namespace

const std::string CRspOrderAddIB::GetOrderNoIB() const
{
    // Returns a copy, which a later reply does not change.
    return order_no;
}

void CRspOrderAddIB::ResetForReply()
{
    ResetKeeping(*this);
}

void CRspOrderAddIB::ParseDatainJson(const QJsonObject* data, const CHttpRequest*)
{
    ReadTexts(data, *this, kOwnKeys);
}
