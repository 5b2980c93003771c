#pragma once

#include "CTradeResponse.h"

#include <map>
#include <string>

// Order number and status of each placed order, kept under the id of the request that placed it.
class KESTTRADECENTER_EXPORT CRspOrderAdd : public CTradeResponse
{
public:
    struct StOrderStatus
    {
        std::string order_no;
        std::string order_status;
    };

    // The result of the call with this id, handed over once.
    StOrderStatus GetOrderStatus(unsigned int id);

    std::map<unsigned int, StOrderStatus> order_statuses;

protected:
    void ResetForReply() override;
    void ParseDatainJson(const QJsonObject* data, const CHttpRequest* request) override;
};
