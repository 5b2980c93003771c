/*
 * Copies the single rate text from the reply and hands it out as a string copy, without converting
 * it.
 */
#include "CRspCcyrateIB.h"

namespace {

const CTradeResponse::TextKey<CRspCcyrateIB> kOwnKeys[] = {
    {"rate", &CRspCcyrateIB::rate},
};

} // namespace

const std::string CRspCcyrateIB::GetRate() const
{
    return rate;
}

void CRspCcyrateIB::ResetForReply()
{
    ResetKeeping(*this);
}

void CRspCcyrateIB::ParseDatainJson(const QJsonObject* data, const CHttpRequest*)
{
    ReadTexts(data, *this, kOwnKeys);
}
