/*
 * Declares the request for the IB exchange page; its single input, token, must be set before the
 * form is built.
 */
#pragma once

#include "CTradeRequest.h"

#include <string>

// Data of the IB currency-exchange page.
class KESTTRADECENTER_EXPORT CReqCcyexchangesIB : public CTradeRequest
{
    Q_OBJECT
public:
    CReqCcyexchangesIB(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                       CHttpRequest* parent);
    ~CReqCcyexchangesIB() override;

    std::string token;

protected:
    void ToForm(QtHttpClient::Form* form) override;
};
