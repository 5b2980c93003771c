/*
 * Turns a reply into bank account records, each with two nested lists of id and name pairs. Flat
 * texts come from one key table, the nested lists from another.
 */
#include "CRspCashInfo.h"

namespace {

const CTradeResponse::TextKey<CRspCashInfo::StCashInfo::StCCYType> kStCCYTypeKeys[] = {
    {"id", &CRspCashInfo::StCashInfo::StCCYType::id},
    {"name", &CRspCashInfo::StCashInfo::StCCYType::name},
};

const CTradeResponse::TextKey<CRspCashInfo::StCashInfo> kStCashInfoKeys[] = {
    {"username", &CRspCashInfo::StCashInfo::username},
    {"account", &CRspCashInfo::StCashInfo::account},
    {"bank", &CRspCashInfo::StCashInfo::bank},
    {"bank_code", &CRspCashInfo::StCashInfo::bank_code},
    {"address", &CRspCashInfo::StCashInfo::address},
    {"us_bank_no", &CRspCashInfo::StCashInfo::us_bank_no},
    {"hk_bank_no", &CRspCashInfo::StCashInfo::hk_bank_no},
};

} // namespace

void CRspCashInfo::ResetForReply()
{
    ResetKeeping(*this);
}

void CRspCashInfo::ParseDatainJson(const QJsonObject* data, const CHttpRequest*)
{
    list = ReadList<StCashInfo>(data, "list", [this](const QJsonObject* item, StCashInfo& record) {
        ReadTexts(item, record, kStCashInfoKeys);
        // Both nested lists are read from item, not data, so each record gets its own. They share
        // one key table because their entries have the same type.
        record.ccy_type = ReadList(item, "ccy_type", kStCCYTypeKeys);
        record.mode = ReadList(item, "mode", kStCCYTypeKeys);
    });
}
