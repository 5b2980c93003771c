/*
 * Turns an ST fund history reply into records, sharing the direction and status rules of
 * CashMovement with CRspCashIO.
 */
#include "CRspCashIOST.h"

#include "CashMovement.h"

namespace {

const CTradeResponse::TextKey<CRspCashIOST::StCashST> kStCashSTKeys[] = {
    {"id", &CRspCashIOST::StCashST::id},
    {"title", &CRspCashIOST::StCashST::title},
    {"money", &CRspCashIOST::StCashST::money},
    {"ccy", &CRspCashIOST::StCashST::ccy},
    {"create_time", &CRspCashIOST::StCashST::create_time},
};

} // namespace

std::string CRspCashIOST::Status2Str(const std::string& status, CashIO::Type type)
{
    return CashMovement::StatusText(status, type);
}

void CRspCashIOST::ResetForReply()
{
    ResetKeeping(*this);
}

void CRspCashIOST::ParseDatainJson(const QJsonObject* data, const CHttpRequest*)
{
    list = ReadList<StCashST>(data, "list", [this](const QJsonObject* item, StCashST& record) {
        ReadTexts(item, record, kStCashSTKeys);
        // Fills type and status, which the key table leaves out. Status2Str is protected, so its
        // address is taken here, inside the class.
        CashMovement::ReadDirectionAndStatus(*item, record, &CRspCashIOST::Status2Str);
    });
}
