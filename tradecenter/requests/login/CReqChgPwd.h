/*
 * Declares the password change that needs a tradeToken besides the token, unlike the ST variant.
 */
#pragma once

#include "CTradeRequest.h"

#include <string>

// Trade password change of the standard and global accounts.
class KESTTRADECENTER_EXPORT CReqChgPwd : public CTradeRequest
{
    Q_OBJECT
public:
    CReqChgPwd(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component, CHttpRequest* parent);
    ~CReqChgPwd() override;

    std::string token;
    std::string tradeToken;
    // The current and the new password travel in the same request.
    std::string old_pwd;
    std::string new_pwd;

protected:
    void ToForm(QtHttpClient::Form* form) override;
};
