#pragma once

#include "CTradeRequest.h"

#include <string>

// Asks for the trade password reset by e-mail of the standard and global accounts.
class KESTTRADECENTER_EXPORT CReqResetPwd : public CTradeRequest
{
    Q_OBJECT
public:
    CReqResetPwd(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                 CHttpRequest* parent);
    ~CReqResetPwd() override;

    std::string token;

protected:
    void ToForm(QtHttpClient::Form* form) override;
};
