#include "CRspCashIO.h"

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
    list.swap(cashs);
}

void CRspCashIO::ResetForReply()
{
    ResetKeeping(*this);
}

void CRspCashIO::ParseDatainJson(const QJsonObject* data, const CHttpRequest*)
{
    list = ReadList(data, "list", kStCashKeys);
}
