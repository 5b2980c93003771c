/*
 * Reads the order number into the response object itself, so only the latest one is held.
 */
#include "CRspOrderAddST.h"

namespace {

const CTradeResponse::TextKey<CRspOrderAddST> kOwnKeys[] = {
    {"order_no", &CRspOrderAddST::order_no},
};

} // namespace

const std::string CRspOrderAddST::GetOrderNoST() const
{
    // Returns a copy, which a later reply does not change.
    return order_no;
}

void CRspOrderAddST::ResetForReply()
{
    ResetKeeping(*this);
}

void CRspOrderAddST::ParseDatainJson(const QJsonObject* data, const CHttpRequest*)
{
    ReadTexts(data, *this, kOwnKeys);
}
