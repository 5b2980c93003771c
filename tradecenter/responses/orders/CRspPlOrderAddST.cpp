/*
 * Reads the order number into the response object itself, so only the latest one is held.
 */
#include "CRspPlOrderAddST.h"

namespace {

const CTradeResponse::TextKey<CRspPlOrderAddST> kOwnKeys[] = {
    {"order_no", &CRspPlOrderAddST::order_no},
};

} // namespace

const std::string CRspPlOrderAddST::GetOrderNoST() const
{
    // Returns a copy, which a later reply does not change.
    return order_no;
}

void CRspPlOrderAddST::ResetForReply()
{
    ResetKeeping(*this);
}

void CRspPlOrderAddST::ParseDatainJson(const QJsonObject* data, const CHttpRequest*)
{
    ReadTexts(data, *this, kOwnKeys);
}
