/*
 * The parse step looks up the token by its JSON key and stores it; the getter returns a copy of
 * that text.
 */
#include "CRspInitialPwdST.h"

namespace {

const CTradeResponse::TextKey<CRspInitialPwdST> kOwnKeys[] = {
    {"tradeToken", &CRspInitialPwdST::tradeToken},
};

} // namespace

const std::string CRspInitialPwdST::GetTradeTokenST() const
{
    return tradeToken;
}

void CRspInitialPwdST::ResetForReply()
{
    ResetKeeping(*this);
}

void CRspInitialPwdST::ParseDatainJson(const QJsonObject* data, const CHttpRequest*)
{
    ReadTexts(data, *this, kOwnKeys);
}
