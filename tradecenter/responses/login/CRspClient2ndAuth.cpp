/*
 * Fills tradeToken from the reply data through a one-entry key table; the getter returns a copy
 * that later replies cannot change.
 */
#include "CRspClient2ndAuth.h"

namespace {

const CTradeResponse::TextKey<CRspClient2ndAuth> kOwnKeys[] = {
    {"tradeToken", &CRspClient2ndAuth::tradeToken},
};

} // namespace

const std::string CRspClient2ndAuth::GetTradeToken() const
{
    return tradeToken;
}

void CRspClient2ndAuth::ResetForReply()
{
    ResetKeeping(*this);
}

void CRspClient2ndAuth::ParseDatainJson(const QJsonObject* data, const CHttpRequest*)
{
    ReadTexts(data, *this, kOwnKeys);
}
