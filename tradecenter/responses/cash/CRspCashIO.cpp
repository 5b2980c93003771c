/*
 * Turns a fund history reply into movement records, in two steps for each item: plain texts by key
 * table, then direction and status through CashMovement.
 */
#include "CRspCashIO.h"

#include "CashMovement.h"

namespace {

const CTradeResponse::TextKey<CRspCashIO::StCash> kStCashKeys[] = {
    {"id", &CRspCashIO::StCash::id},
    {"title", &CRspCashIO::StCash::title},
    {"money", &CRspCashIO::StCash::money},
    {"create_time", &CRspCashIO::StCash::create_time},
    {"ccy", &CRspCashIO::StCash::ccy},
};

} // namespace

void CRspCashIO::GetCashs(std::vector<StCash>& cashs)
{
    // The caller's old content ends up in list, so pass an empty vector unless that is wanted.
    list.swap(cashs);
}

std::string CRspCashIO::Status2Str(const std::string& status, CashIO::Type type)
{
    return CashMovement::StatusText(status, type);
}

void CRspCashIO::ResetForReply()
{
    ResetKeeping(*this);
}

void CRspCashIO::ParseDatainJson(const QJsonObject* data, const CHttpRequest*)
{
    list = ReadList<StCash>(data, "list", [this](const QJsonObject* item, StCash& record) {
        ReadTexts(item, record, kStCashKeys);
        CashMovement::ReadDirectionAndStatus(*item, record, &CRspCashIO::Status2Str);
    });
}
