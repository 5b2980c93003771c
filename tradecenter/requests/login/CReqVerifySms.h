/*
 * Declares the wizard step between CReqVerify, which has the SMS sent, and CReqForgetPwd, which
 * sets the password.
 */
#pragma once

#include "CTradeRequest.h"

#include <string>

// Sends the typed SMS code of the forgotten-password wizard.
class KESTTRADECENTER_EXPORT CReqVerifySms : public CTradeRequest
{
    Q_OBJECT
public:
    CReqVerifySms(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                  CHttpRequest* parent);
    ~CReqVerifySms() override;

    int type = 0;
    std::string token;
    std::string mobile;
    std::string region;
    // Holds the typed SMS code, not the picture code.
    std::string captcha;

protected:
    void ToForm(QtHttpClient::Form* form) override;
};
