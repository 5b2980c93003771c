#pragma once

#include "CTradeResponse.h"

#include <string>

// Reply to the first ST trade password: the trade token.
class KESTTRADECENTER_EXPORT CRspInitialPwdST : public CTradeResponse
{
public:
    const std::string GetTradeTokenST() const;

    std::string tradeToken;

protected:
    void ResetForReply() override;
    void ParseDatainJson(const QJsonObject* data, const CHttpRequest* request) override;
};
