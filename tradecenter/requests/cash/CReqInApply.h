/*
 * Declares the deposit application, whose inputs are public fields; ccy starts at 2, so a caller
 * that leaves it alone applies in HKD.
 */
#pragma once

#include "CTradeRequest.h"

#include <string>

// Application for a deposit. Currency 1 is CNY, 2 HKD.
class KESTTRADECENTER_EXPORT CReqInApply : public CTradeRequest
{
    Q_OBJECT
public:
    CReqInApply(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component, CHttpRequest* parent);
    ~CReqInApply() override;

    std::string token;
    int ccy = 2;
    double amount = 0.0;

protected:
    void ToForm(QtHttpClient::Form* form) override;
};
