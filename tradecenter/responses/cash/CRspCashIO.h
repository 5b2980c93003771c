#pragma once

#include "CTradeResponse.h"
#include "CashIO.h"

#include <string>
#include <vector>

// Fund history of every account kind but ST: one record per deposit or withdrawal.
class KESTTRADECENTER_EXPORT CRspCashIO : public CTradeResponse
{
public:
    struct StCash
    {
        std::string id;
        CashIO::Type type = CashIO::Other;
        std::string title;
        std::string money;
        std::string status;
        std::string create_time;
        std::string ccy;
    };

    // Exchanges the records of the last reply with cashs, without copying them.
    void GetCashs(std::vector<StCash>& cashs);

    std::vector<StCash> list;

protected:
    // The text shown for a movement's status code (UTF-8); see CashMovement::StatusText.
    static std::string Status2Str(const std::string& status, CashIO::Type type);

    void ResetForReply() override;
    void ParseDatainJson(const QJsonObject* data, const CHttpRequest* request) override;
};
