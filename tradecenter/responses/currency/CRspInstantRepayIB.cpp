/*
 * Copies the currency, amount and rate texts from the reply through one key table, without
 * converting them or working out a total.
 */
#include "CRspInstantRepayIB.h"

namespace {

const CTradeResponse::TextKey<CRspInstantRepayIB> kOwnKeys[] = {
    {"ccy", &CRspInstantRepayIB::ccy},
    {"amount", &CRspInstantRepayIB::amount},
    {"rate", &CRspInstantRepayIB::rate},
};

} // namespace

void CRspInstantRepayIB::ResetForReply()
{
    ResetKeeping(*this);
}

void CRspInstantRepayIB::ParseDatainJson(const QJsonObject* data, const CHttpRequest*)
{
    ReadTexts(data, *this, kOwnKeys);
}
