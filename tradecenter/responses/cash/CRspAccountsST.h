/*
 * Declares the reply that holds ST accounts as plain text records. ParseDatainJson fills the
 * public list, and callers read it from there; dates and ids stay strings, unconverted.
 */
#pragma once

#include "CTradeResponse.h"

#include <string>
#include <vector>

// The customer's ST accounts.
class KESTTRADECENTER_EXPORT CRspAccountsST : public CTradeResponse
{
public:
    struct StAccountsListST
    {
        std::string uid;
        std::string account_id;
        std::string account_key;
        std::string account_type;
        std::string client_id;
        std::string creation_date;
        std::string currency;
        std::string created_time;
    };

    std::vector<StAccountsListST> list;

protected:
    void ResetForReply() override;
    void ParseDatainJson(const QJsonObject* data, const CHttpRequest* request) override;
};
