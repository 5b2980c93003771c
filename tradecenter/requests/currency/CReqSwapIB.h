#pragma once

#include "CTradeRequest.h"

#include <string>

// Exchanges an amount of one currency into another on the IB account.
class KESTTRADECENTER_EXPORT CReqSwapIB : public CTradeRequest
{
    Q_OBJECT
public:
    CReqSwapIB(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component, CHttpRequest* parent);
    ~CReqSwapIB() override;

    std::string token;
    std::string tradeToken;
    std::string from_ccy = "USD";
    std::string to_ccy = "USD";
    double qty = 0.0;

protected:
    void ToForm(QtHttpClient::Form* form) override;
};
