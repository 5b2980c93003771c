/*
 * Declares the picture code request, the step before CReqVerify sends back what the user typed.
 */
#pragma once

#include "CTradeRequest.h"

#include <string>

// Asks for a picture verification code.
class KESTTRADECENTER_EXPORT CReqImageCode : public CTradeRequest
{
    Q_OBJECT
public:
    CReqImageCode(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                  CHttpRequest* parent);
    ~CReqImageCode() override;

    int type = 0;
    std::string token;
    // An int used as a form value, 0 unless set.
    int useZh = 0;

protected:
    void ToForm(QtHttpClient::Form* form) override;
};
