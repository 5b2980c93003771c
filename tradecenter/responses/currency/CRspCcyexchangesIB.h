#pragma once

#include "CTradeResponse.h"

#include <map>
#include <string>
#include <vector>

// Data of the IB currency-exchange page: cash per currency and, per source currency, the currencies it can be exchanged
// into.
class KESTTRADECENTER_EXPORT CRspCcyexchangesIB : public CTradeResponse
{
public:
    struct StCashInfoIB
    {
        std::string currency;
        std::string value;
        std::string name;
    };

    struct StOptions
    {
        std::string ccy;
        std::string ccy_name;
    };

    struct StSectionsIB
    {
        std::string currency;
        std::string name;
        std::vector<StOptions> options;
    };

    std::string total_avail_cash;
    std::string is_summer_time;
    std::string arrears;
    std::string base_ccy;
    std::vector<StCashInfoIB> cash;
    std::map<std::string, std::vector<StOptions>> sections;

protected:
    void ResetForReply() override;
    void ParseDatainJson(const QJsonObject* data, const CHttpRequest* request) override;
};
