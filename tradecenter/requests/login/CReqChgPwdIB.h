/*
 * Declares the IB password change, which has the old and new password but no tradeToken member,
 * unlike CReqChgPwd.
 */
#pragma once

#include "CTradeRequest.h"

#include <string>

// Trade password change of the IB account.
class KESTTRADECENTER_EXPORT CReqChgPwdIB : public CTradeRequest
{
    Q_OBJECT
public:
    CReqChgPwdIB(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                 CHttpRequest* parent);
    ~CReqChgPwdIB() override;

    // Empty until the caller sets it.
    std::string token;
    std::string old_pwd;
    std::string new_pwd;

protected:
    void ToForm(QtHttpClient::Form* form) override;
};
