#pragma once

#include "CTradeRequest.h"

#include <string>

// The user name and the available cash per currency.
class KESTTRADECENTER_EXPORT CReqCashPosition : public CTradeRequest
{
    Q_OBJECT
public:
    CReqCashPosition(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                     CHttpRequest* parent);
    ~CReqCashPosition() override;

    std::string token;
    std::string tradeToken;

protected:
    void ToForm(QtHttpClient::Form* form) override;
};
