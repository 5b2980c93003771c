/*
 * Copies the reply's own texts and then its list of instruction records, driven by two tables that
 * pair a JSON key with a member.
 */
#include "CRspCashInfoST.h"

namespace {

const CTradeResponse::TextKey<CRspCashInfoST> kOwnKeys[] = {
    {"first_login", &CRspCashInfoST::first_login},
    {"has_cash_in", &CRspCashInfoST::has_cash_in},
    {"notice", &CRspCashInfoST::notice},
};

const CTradeResponse::TextKey<CRspCashInfoST::StCashInfoST> kStCashInfoSTKeys[] = {
    {"label", &CRspCashInfoST::StCashInfoST::label},
    {"name", &CRspCashInfoST::StCashInfoST::name},
    {"remark", &CRspCashInfoST::StCashInfoST::remark},
};

} // namespace

void CRspCashInfoST::ResetForReply()
{
    ResetKeeping(*this);
}

void CRspCashInfoST::ParseDatainJson(const QJsonObject* data, const CHttpRequest*)
{
    ReadTexts(data, *this, kOwnKeys);
    // Assigned, not appended, so info holds the records of this reply only.
    info = ReadList(data, "info", kStCashInfoSTKeys);
}
