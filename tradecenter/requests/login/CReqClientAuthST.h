/*
 * Declares the ST login; the caller picks the account by choosing this class and the url, as no
 * member names it.
 */
#pragma once

#include "CTradeRequest.h"

#include <string>

// Trade login of the ST account.
class KESTTRADECENTER_EXPORT CReqClientAuthST : public CTradeRequest
{
    Q_OBJECT
public:
    CReqClientAuthST(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                     CHttpRequest* parent);
    ~CReqClientAuthST() override;

    std::string token;
    std::string password;

protected:
    void ToForm(QtHttpClient::Form* form) override;
};
