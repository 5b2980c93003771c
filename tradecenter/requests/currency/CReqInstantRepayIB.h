#pragma once

#include "CTradeRequest.h"

#include <string>

// Terms on which a currency in debt can be repaid.
class KESTTRADECENTER_EXPORT CReqInstantRepayIB : public CTradeRequest
{
    Q_OBJECT
public:
    CReqInstantRepayIB(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                       CHttpRequest* parent);
    ~CReqInstantRepayIB() override;

    std::string token;
    std::string tradeToken;
    std::string ccy = "USD";

protected:
    void ToForm(QtHttpClient::Form* form) override;
};
