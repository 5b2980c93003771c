/*
 * Declares a request whose one input is token, a public field the caller sets before ToForm reads
 * it into the form.
 */
#pragma once

#include "CTradeRequest.h"

#include <string>

// The customer's ST accounts.
class KESTTRADECENTER_EXPORT CReqAccountsST : public CTradeRequest
{
    Q_OBJECT
public:
    CReqAccountsST(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                   CHttpRequest* parent);
    ~CReqAccountsST() override;

    std::string token;

protected:
    void ToForm(QtHttpClient::Form* form) override;
};
