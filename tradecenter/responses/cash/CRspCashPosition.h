#pragma once

#include "CTradeResponse.h"

#include <map>
#include <string>

// The user name and the available cash per currency code.
class KESTTRADECENTER_EXPORT CRspCashPosition : public CTradeResponse
{
public:
    struct StCash
    {
        std::string ccy;
        std::string ccy_name;
        std::string avail_amt;
    };

    std::string username;
    std::map<std::string, StCash> list;

protected:
    void ResetForReply() override;
    void ParseDatainJson(const QJsonObject* data, const CHttpRequest* request) override;
};
