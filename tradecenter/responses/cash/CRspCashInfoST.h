#pragma once

#include "CTradeResponse.h"

#include <string>
#include <vector>

// Whether the ST account has been funded ("0": not yet), with the pay-in notice and instructions.
class KESTTRADECENTER_EXPORT CRspCashInfoST : public CTradeResponse
{
public:
    struct StCashInfoST
    {
        std::string label;
        std::string name;
        std::string remark;
    };

    std::vector<StCashInfoST> info;
    std::string first_login;
    std::string has_cash_in;
    std::string notice;

protected:
    void ResetForReply() override;
    void ParseDatainJson(const QJsonObject* data, const CHttpRequest* request) override;
};
