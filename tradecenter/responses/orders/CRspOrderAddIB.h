#pragma once

#include "CTradeResponse.h"

#include <string>

// Number of the order placed by the latest IB reply.
class KESTTRADECENTER_EXPORT CRspOrderAddIB : public CTradeResponse
{
public:
    const std::string GetOrderNoIB() const;

    std::string order_no;

protected:
    void ResetForReply() override;
    void ParseDatainJson(const QJsonObject* data, const CHttpRequest* request) override;
};
