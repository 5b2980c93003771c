/*
 * Holds the inputs of a withdrawal as plain public fields, which ToForm reads when the form is
 * built, so they must be set before then.
 */
#pragma once

#include "CTradeRequest.h"

#include <string>

// Application for a withdrawal. Currency 1 is CNY, 2 HKD.
class KESTTRADECENTER_EXPORT CReqCashOut : public CTradeRequest
{
    Q_OBJECT
public:
    CReqCashOut(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component, CHttpRequest* parent);
    ~CReqCashOut() override;

    std::string token;
    std::string tradeToken;
    int ccy = 2;
    double amount = 0.0;
    std::string remark;

protected:
    void ToForm(QtHttpClient::Form* form) override;
};
