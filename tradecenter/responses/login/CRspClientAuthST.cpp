/*
 * One table entry ties the JSON key to the member that the parse step fills; the getter returns
 * that text by value.
 */
#include "CRspClientAuthST.h"

namespace {

const CTradeResponse::TextKey<CRspClientAuthST> kOwnKeys[] = {
    {"tradeToken", &CRspClientAuthST::tradeToken},
};

} // namespace

const std::string CRspClientAuthST::GetTradeTokenST() const
{
    return tradeToken;
}

void CRspClientAuthST::ResetForReply()
{
    ResetKeeping(*this);
}

void CRspClientAuthST::ParseDatainJson(const QJsonObject* data, const CHttpRequest*)
{
    ReadTexts(data, *this, kOwnKeys);
}
