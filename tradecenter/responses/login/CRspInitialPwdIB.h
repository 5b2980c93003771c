#pragma once

#include "CTradeResponse.h"

#include <string>

// Reply to the first IB trade password: the trade token.
class KESTTRADECENTER_EXPORT CRspInitialPwdIB : public CTradeResponse
{
public:
    const std::string GetTradeTokenIB() const;

    std::string tradeToken;

protected:
    void ResetForReply() override;
    void ParseDatainJson(const QJsonObject* data, const CHttpRequest* request) override;
};
