/*
 * Fills two texts from the reply data through one key table. The getters return copies, so a
 * caller's value stays as it was when the next reply arrives.
 */
#include "CRspClientAuth.h"

namespace {

const CTradeResponse::TextKey<CRspClientAuth> kOwnKeys[] = {
    {"tradeToken", &CRspClientAuth::tradeToken},
    {"random_code", &CRspClientAuth::random_code},
};

} // namespace

const std::string CRspClientAuth::GetTradeToken() const
{
    return tradeToken;
}

const std::string CRspClientAuth::GetRandomCode() const
{
    return random_code;
}

void CRspClientAuth::ResetForReply()
{
    ResetKeeping(*this);
}

void CRspClientAuth::ParseDatainJson(const QJsonObject* data, const CHttpRequest*)
{
    ReadTexts(data, *this, kOwnKeys);
}
