/*
 * Declares the login request; both members start empty and are read when ToForm runs, so set them
 * before that.
 */
#pragma once

#include "CTradeRequest.h"

#include <string>

// Trade login of the standard and global accounts.
class KESTTRADECENTER_EXPORT CReqClientAuth : public CTradeRequest
{
    Q_OBJECT
public:
    CReqClientAuth(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                   CHttpRequest* parent);
    ~CReqClientAuth() override;

    std::string token;
    std::string password;

protected:
    void ToForm(QtHttpClient::Form* form) override;
};
