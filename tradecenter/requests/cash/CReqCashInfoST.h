#pragma once

#include "CTradeRequest.h"

#include <string>

// Whether the ST account has been funded, with the pay-in instructions.
class KESTTRADECENTER_EXPORT CReqCashInfoST : public CTradeRequest
{
    Q_OBJECT
public:
    CReqCashInfoST(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                   CHttpRequest* parent);
    ~CReqCashInfoST() override;

    std::string token;

protected:
    void ToForm(QtHttpClient::Form* form) override;
};
