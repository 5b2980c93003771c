#pragma once

#include "CTradeRequest.h"

#include <string>

// First trade password of the ST account; the reply carries a trade token.
class KESTTRADECENTER_EXPORT CReqInitialPwdST : public CTradeRequest
{
    Q_OBJECT
public:
    CReqInitialPwdST(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                     CHttpRequest* parent);
    ~CReqInitialPwdST() override;

    std::string token;
    std::string password;

protected:
    void ToForm(QtHttpClient::Form* form) override;
};
