/*
 * Declares a reply with a single text of its own, which the parse step fills and the getter
 * copies.
 */
#pragma once

#include "CTradeResponse.h"

#include <string>

// Reply to the IB trade login.
class KESTTRADECENTER_EXPORT CRspClientAuthIB : public CTradeResponse
{
public:
    const std::string GetTradeTokenIB() const;

    std::string tradeToken;

protected:
    void ResetForReply() override;
    void ParseDatainJson(const QJsonObject* data, const CHttpRequest* request) override;
};
