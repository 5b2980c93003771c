/*
 * Stores the trade token found in the reply data under its JSON key and returns it to callers by
 * value, not by reference.
 */
#include "CRspvalidateIDCard.h"

namespace {

const CTradeResponse::TextKey<CRspvalidateIDCard> kOwnKeys[] = {
    {"tradeToken", &CRspvalidateIDCard::tradeToken},
};

} // namespace

const std::string CRspvalidateIDCard::GetTradeToken() const
{
    return tradeToken;
}

void CRspvalidateIDCard::ResetForReply()
{
    ResetKeeping(*this);
}

void CRspvalidateIDCard::ParseDatainJson(const QJsonObject* data, const CHttpRequest*)
{
    ReadTexts(data, *this, kOwnKeys);
}
