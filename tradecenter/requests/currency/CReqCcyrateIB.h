/*
 * Declares the rate query; both currencies start as USD, so a caller must set at least one of them
 * to ask about two different currencies.
 */
#pragma once

#include "CTradeRequest.h"

#include <string>

// Rate from one currency into another.
class KESTTRADECENTER_EXPORT CReqCcyrateIB : public CTradeRequest
{
    Q_OBJECT
public:
    CReqCcyrateIB(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                  CHttpRequest* parent);
    ~CReqCcyrateIB() override;

    std::string token;
    std::string from_ccy = "USD";
    std::string to_ccy = "USD";

protected:
    void ToForm(QtHttpClient::Form* form) override;
};
