#pragma once

#include "CTradeResponse.h"

#include <string>

// Number of the stop-profit/stop-loss order placed by the latest reply.
class KESTTRADECENTER_EXPORT CRspPlOrderAddST : public CTradeResponse
{
public:
    const std::string GetOrderNoST() const;

    std::string order_no;

protected:
    void ResetForReply() override;
    void ParseDatainJson(const QJsonObject* data, const CHttpRequest* request) override;
};
