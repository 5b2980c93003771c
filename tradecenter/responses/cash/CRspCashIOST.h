#pragma once

#include "CTradeResponse.h"
#include "CashIO.h"

#include <string>
#include <vector>

// Fund history of the ST account: one record per deposit or withdrawal.
class KESTTRADECENTER_EXPORT CRspCashIOST : public CTradeResponse
{
public:
    struct StCashST
    {
        std::string id;
        CashIO::Type type = CashIO::Other;
        std::string title;
        std::string money;
        std::string ccy;
        std::string status;
        std::string create_time;
    };

    std::vector<StCashST> list;

protected:
    // The text shown for a movement's status code (UTF-8); see CashMovement::StatusText.
    static std::string Status2Str(const std::string& status, CashIO::Type type);

    void ResetForReply() override;
    void ParseDatainJson(const QJsonObject* data, const CHttpRequest* request) override;
};
