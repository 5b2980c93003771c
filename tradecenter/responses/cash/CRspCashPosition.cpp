/*
 * Fills the user name and a map of cash records, keyed by currency code, from the reply.
 */
#include "CRspCashPosition.h"

namespace {

const CTradeResponse::TextKey<CRspCashPosition> kOwnKeys[] = {
    {"username", &CRspCashPosition::username},
};

const CTradeResponse::TextKey<CRspCashPosition::StCash> kStCashKeys[] = {
    {"ccy", &CRspCashPosition::StCash::ccy},
    {"ccy_name", &CRspCashPosition::StCash::ccy_name},
    {"avail_amt", &CRspCashPosition::StCash::avail_amt},
};

} // namespace

void CRspCashPosition::ResetForReply()
{
    // Nothing is kept: emplace in the parser never overwrites, so an old entry would win over a
    // new one.
    ResetKeeping(*this);
}

void CRspCashPosition::ParseDatainJson(const QJsonObject* data, const CHttpRequest*)
{
    ReadTexts(data, *this, kOwnKeys);
    // The first record of a currency wins.
    for (StCash& cash : ReadList(data, "list", kStCashKeys))
        list.emplace(cash.ccy, std::move(cash));
}
