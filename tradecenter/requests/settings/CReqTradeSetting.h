/*
 * Declares a request with a single text member, which the caller fills before ToForm copies it
 * into the form.
 */
#pragma once

#include "CTradeRequest.h"

#include <string>

// The user's currency names and commission data.
class KESTTRADECENTER_EXPORT CReqTradeSetting : public CTradeRequest
{
    Q_OBJECT
public:
    CReqTradeSetting(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                     CHttpRequest* parent);
    ~CReqTradeSetting() override;

    std::string token;

protected:
    void ToForm(QtHttpClient::Form* form) override;
};
