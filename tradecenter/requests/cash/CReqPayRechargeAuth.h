#pragma once

#include "CTradeRequest.h"

#include <string>

// Hands a payment code to the back end to authorise a recharge.
class KESTTRADECENTER_EXPORT CReqPayRechargeAuth : public CTradeRequest
{
    Q_OBJECT
public:
    CReqPayRechargeAuth(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                        CHttpRequest* parent);
    ~CReqPayRechargeAuth() override;

    std::string token;
    std::string payCode;

protected:
    void ToForm(QtHttpClient::Form* form) override;
};
