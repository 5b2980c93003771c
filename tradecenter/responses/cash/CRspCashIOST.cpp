#include "CRspCashIOST.h"

namespace {

const CTradeResponse::TextKey<CRspCashIOST::StCashST> kStCashSTKeys[] = {
    {"id", &CRspCashIOST::StCashST::id},
    {"title", &CRspCashIOST::StCashST::title},
    {"money", &CRspCashIOST::StCashST::money},
    {"ccy", &CRspCashIOST::StCashST::ccy},
    {"create_time", &CRspCashIOST::StCashST::create_time},
};

} // namespace

void CRspCashIOST::ResetForReply()
{
    ResetKeeping(*this);
}

void CRspCashIOST::ParseDatainJson(const QJsonObject* data, const CHttpRequest*)
{
    list = ReadList(data, "list", kStCashSTKeys);
}
