/*
 * Turns the "list" array of a reply into account records, with a key table that ties JSON names to
 * struct members.
 */
#include "CRspAccountsST.h"

namespace {

// A new text field needs both a struct member and a row here; without the row the member stays
// empty.
const CTradeResponse::TextKey<CRspAccountsST::StAccountsListST> kStAccountsListSTKeys[] = {
    {"uid", &CRspAccountsST::StAccountsListST::uid},
    {"account_id", &CRspAccountsST::StAccountsListST::account_id},
    {"account_key", &CRspAccountsST::StAccountsListST::account_key},
    {"account_type", &CRspAccountsST::StAccountsListST::account_type},
    {"client_id", &CRspAccountsST::StAccountsListST::client_id},
    {"creation_date", &CRspAccountsST::StAccountsListST::creation_date},
    {"currency", &CRspAccountsST::StAccountsListST::currency},
    {"created_time", &CRspAccountsST::StAccountsListST::created_time},
};

} // namespace

void CRspAccountsST::ResetForReply()
{
    ResetKeeping(*this);
}

void CRspAccountsST::ParseDatainJson(const QJsonObject* data, const CHttpRequest*)
{
    list = ReadList(data, "list", kStAccountsListSTKeys);
}
