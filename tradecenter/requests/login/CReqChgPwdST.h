/*
 * Declares the ST password change, with the same members as the IB one but as a separate type.
 */
#pragma once

#include "CTradeRequest.h"

#include <string>

// Trade password change of the ST account.
class KESTTRADECENTER_EXPORT CReqChgPwdST : public CTradeRequest
{
    Q_OBJECT
public:
    CReqChgPwdST(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                 CHttpRequest* parent);
    ~CReqChgPwdST() override;

    std::string token;
    // Sent as old_pwd, next to its replacement.
    std::string old_pwd;
    std::string new_pwd;

protected:
    void ToForm(QtHttpClient::Form* form) override;
};
