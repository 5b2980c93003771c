/*
 * Declares a reply that holds a list of bank accounts, each with its own currencies and modes as
 * id and name pairs. Everything is kept as text.
 */
#pragma once

#include "CTradeResponse.h"

#include <string>
#include <vector>

// The receiving bank accounts for deposits, with the currencies and deposit modes each accepts.
class KESTTRADECENTER_EXPORT CRspCashInfo : public CTradeResponse
{
public:
    struct StCashInfo
    {
        struct StCCYType
        {
            std::string id;
            std::string name;
        };

        using StMode = StCCYType;

        std::string username;
        std::string account;
        std::string bank;
        std::string bank_code;
        std::string address;
        std::string us_bank_no;
        std::string hk_bank_no;
        std::vector<StCCYType> ccy_type;
        // StMode is an alias of StCCYType, so one key table can read both lists.
        std::vector<StMode> mode;
    };

    std::vector<StCashInfo> list;

protected:
    void ResetForReply() override;
    void ParseDatainJson(const QJsonObject* data, const CHttpRequest* request) override;
};
