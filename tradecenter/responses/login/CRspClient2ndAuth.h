#pragma once

#include "CTradeResponse.h"

#include <string>

// Reply to the SMS second factor: the trade token.
class KESTTRADECENTER_EXPORT CRspClient2ndAuth : public CTradeResponse
{
public:
    const std::string GetTradeToken() const;

    std::string tradeToken;

protected:
    void ResetForReply() override;
    void ParseDatainJson(const QJsonObject* data, const CHttpRequest* request) override;
};
