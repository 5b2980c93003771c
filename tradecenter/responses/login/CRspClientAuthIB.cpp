/*
 * Takes the trade token out of the reply data by its JSON key and hands callers a copy of the
 * stored text.
 */
#include "CRspClientAuthIB.h"

namespace {

const CTradeResponse::TextKey<CRspClientAuthIB> kOwnKeys[] = {
    {"tradeToken", &CRspClientAuthIB::tradeToken},
};

} // namespace

const std::string CRspClientAuthIB::GetTradeTokenIB() const
{
    return tradeToken;
}

void CRspClientAuthIB::ResetForReply()
{
    ResetKeeping(*this);
}

void CRspClientAuthIB::ParseDatainJson(const QJsonObject* data, const CHttpRequest*)
{
    ReadTexts(data, *this, kOwnKeys);
}
