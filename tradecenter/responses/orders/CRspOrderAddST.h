#pragma once

#include "CTradeResponse.h"

#include <string>

// Number of the order placed by the latest ST reply.
class KESTTRADECENTER_EXPORT CRspOrderAddST : public CTradeResponse
{
public:
    const std::string GetOrderNoST() const;

    std::string order_no;

protected:
    void ResetForReply() override;
    void ParseDatainJson(const QJsonObject* data, const CHttpRequest* request) override;
};
