#pragma once

#include "CTradeRequest.h"

#include <string>

// The IB index call: an amount in a currency with the trade token.
class KESTTRADECENTER_EXPORT CReqIndexIB : public CTradeRequest
{
    Q_OBJECT
public:
    CReqIndexIB(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component, CHttpRequest* parent);
    ~CReqIndexIB() override;

    std::string token;
    std::string tradeToken;
    double amount = 0.0;
    std::string ccy = "USD";

protected:
    void ToForm(QtHttpClient::Form* form) override;
};
