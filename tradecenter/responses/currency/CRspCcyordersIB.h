/*
 * Declares a reply made of three lists, with amounts, rates and times kept as text.
 */
#pragma once

#include "CTradeResponse.h"

#include <string>
#include <vector>

// Currency-exchange records of the IB account, with the currencies it lists as in and out.
class KESTTRADECENTER_EXPORT CRspCcyordersIB : public CTradeResponse
{
public:
    struct StInIB
    {
        std::string ccy;
        std::string name;
    };

    using StOutIB = StInIB;

    struct StCcyordersIB
    {
        std::string order_no;
        std::string from_ccy;
        std::string from_ccy_name;
        std::string to_ccy;
        std::string to_ccy_name;
        std::string from_amount;
        std::string to_amount;
        std::string created_time;
        std::string updated_time;
        std::string rate;
        std::string direction;
    };

    // in and out are filled from arrays of their own, not derived from the records in list, so
    // nothing here ties their currencies to those records.
    std::vector<StInIB> in;
    std::vector<StOutIB> out;
    std::vector<StCcyordersIB> list;

protected:
    void ResetForReply() override;
    void ParseDatainJson(const QJsonObject* data, const CHttpRequest* request) override;
};
