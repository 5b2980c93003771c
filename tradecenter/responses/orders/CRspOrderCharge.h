#pragma once

#include "CTradeResponse.h"

#include <map>
#include <string>

// Total and itemised charges of a planned order, kept under the id of the request that asked.
class KESTTRADECENTER_EXPORT CRspOrderCharge : public CTradeResponse
{
public:
    struct StOrderCharge
    {
        struct StCharge
        {
            std::string name;
            std::string amt;
        };

        std::string charge;
        std::map<std::string, StCharge> charges;
    };

    // The result of the call with this id, handed over once.
    StOrderCharge GetOrderCharge(unsigned int id);

    std::map<unsigned int, StOrderCharge> order_charges;

protected:
    void ResetForReply() override;
    void ParseDatainJson(const QJsonObject* data, const CHttpRequest* request) override;
};
