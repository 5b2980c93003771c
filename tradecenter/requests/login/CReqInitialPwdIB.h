#pragma once

#include "CTradeRequest.h"

#include <string>

// First trade password of the IB account; the reply carries a trade token.
class KESTTRADECENTER_EXPORT CReqInitialPwdIB : public CTradeRequest
{
    Q_OBJECT
public:
    CReqInitialPwdIB(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                     CHttpRequest* parent);
    ~CReqInitialPwdIB() override;

    std::string token;
    std::string password;

protected:
    void ToForm(QtHttpClient::Form* form) override;
};
