/*
 * Declares a flat reply whose details are all public text members, set in the parse step with no
 * conversion to other types.
 */
#pragma once

#include "CTradeResponse.h"

#include <string>

// The bank details for paying into the ST account.
class KESTTRADECENTER_EXPORT CRspInfoST : public CTradeResponse
{
public:
    std::string username;
    std::string iban;
    std::string country;
    std::string city;
    std::string account;
    std::string bank;
    std::string bic;
    std::string address;

protected:
    void ResetForReply() override;
    void ParseDatainJson(const QJsonObject* data, const CHttpRequest* request) override;
};
