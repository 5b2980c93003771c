/*
 * Declares the cancel request, a plain holder of values that ToForm turns into form fields.
 */
#pragma once

#include "CTradeRequest.h"

#include <string>

// Cancels a new-share application.
class KESTTRADECENTER_EXPORT CReqIPOCancel : public CTradeRequest
{
    Q_OBJECT
public:
    CReqIPOCancel(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                  CHttpRequest* parent);
    ~CReqIPOCancel() override;

    std::string token;
    std::string tradeToken;
    // Together with symbol this picks the application, since there is no application number.
    std::string exchange;
    std::string symbol;

protected:
    void ToForm(QtHttpClient::Form* form) override;
};
