#pragma once

#include "CTradeResponse.h"

#include <string>

// Reply to a trade login of the standard and global accounts: the trade token, or the random code of the second factor
// still needed.
class KESTTRADECENTER_EXPORT CRspClientAuth : public CTradeResponse
{
public:
    const std::string GetTradeToken() const;
    const std::string GetRandomCode() const;

    std::string tradeToken;
    std::string random_code;

protected:
    void ResetForReply() override;
    void ParseDatainJson(const QJsonObject* data, const CHttpRequest* request) override;
};
