#pragma once

#include "CTradeRequest.h"

#include <string>

// The receiving bank accounts for deposits, with the currencies and modes each accepts.
class KESTTRADECENTER_EXPORT CReqCashInfo : public CTradeRequest
{
    Q_OBJECT
public:
    CReqCashInfo(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                 CHttpRequest* parent);
    ~CReqCashInfo() override;

    std::string token;
    std::string tradeToken;

protected:
    void ToForm(QtHttpClient::Form* form) override;
};
