#pragma once

#include "CTradeRequest.h"

#include <string>

// Second factor of a trade login by SMS code, tied to the login by its random code.
class KESTTRADECENTER_EXPORT CReqClient2ndAuth : public CTradeRequest
{
    Q_OBJECT
public:
    CReqClient2ndAuth(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                      CHttpRequest* parent);
    ~CReqClient2ndAuth() override;

    std::string token;
    std::string sms_code;
    std::string random_code;

protected:
    void ToForm(QtHttpClient::Form* form) override;
};
