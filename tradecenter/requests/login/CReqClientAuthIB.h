/*
 * Declares the IB login as a type of its own, though its members match those of the standard and
 * ST logins.
 */
#pragma once

#include "CTradeRequest.h"

#include <string>

// Trade login of the IB account.
class KESTTRADECENTER_EXPORT CReqClientAuthIB : public CTradeRequest
{
    Q_OBJECT
public:
    CReqClientAuthIB(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                     CHttpRequest* parent);
    ~CReqClientAuthIB() override;

    std::string token;
    std::string password;

protected:
    void ToForm(QtHttpClient::Form* form) override;
};
