/*
 * Copies the bank details into text members of the same names through one key table; a new field
 * needs both a member and a row here.
 */
#include "CRspInfoST.h"

namespace {

const CTradeResponse::TextKey<CRspInfoST> kOwnKeys[] = {
    {"username", &CRspInfoST::username},
    {"iban", &CRspInfoST::iban},
    {"country", &CRspInfoST::country},
    {"city", &CRspInfoST::city},
    {"account", &CRspInfoST::account},
    {"bank", &CRspInfoST::bank},
    {"bic", &CRspInfoST::bic},
    {"address", &CRspInfoST::address},
};

} // namespace

void CRspInfoST::ResetForReply()
{
    ResetKeeping(*this);
}

void CRspInfoST::ParseDatainJson(const QJsonObject* data, const CHttpRequest*)
{
    ReadTexts(data, *this, kOwnKeys);
}
