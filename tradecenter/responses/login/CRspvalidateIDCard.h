#pragma once

#include "CTradeResponse.h"

#include <string>

// Reply to the identity-card second factor or identity check: the trade token.
class KESTTRADECENTER_EXPORT CRspvalidateIDCard : public CTradeResponse
{
public:
    const std::string GetTradeToken() const;

    std::string tradeToken;

protected:
    void ResetForReply() override;
    void ParseDatainJson(const QJsonObject* data, const CHttpRequest* request) override;
};
