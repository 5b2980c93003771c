/*
 * The reply's one text is written while its data is parsed and read back by value through the
 * getter.
 */
#pragma once

#include "CTradeResponse.h"

#include <string>

// Reply to the ST trade login.
class KESTTRADECENTER_EXPORT CRspClientAuthST : public CTradeResponse
{
public:
    const std::string GetTradeTokenST() const;

    std::string tradeToken;

protected:
    void ResetForReply() override;
    void ParseDatainJson(const QJsonObject* data, const CHttpRequest* request) override;
};
