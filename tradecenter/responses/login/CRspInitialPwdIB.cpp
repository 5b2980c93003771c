/*
 * Reads the trade token from the reply data through a key table, and gives it out as a copy of the
 * member.
 */
#include "CRspInitialPwdIB.h"

namespace {

const CTradeResponse::TextKey<CRspInitialPwdIB> kOwnKeys[] = {
    {"tradeToken", &CRspInitialPwdIB::tradeToken},
};

} // namespace

const std::string CRspInitialPwdIB::GetTradeTokenIB() const
{
    return tradeToken;
}

void CRspInitialPwdIB::ResetForReply()
{
    ResetKeeping(*this);
}

void CRspInitialPwdIB::ParseDatainJson(const QJsonObject* data, const CHttpRequest*)
{
    ReadTexts(data, *this, kOwnKeys);
}
