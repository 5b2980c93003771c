#pragma once

#include "CTradeRequest.h"

#include <string>

// Notice of a deposit; the paying bank goes along for mode 0 only. Currency 1 is CNY, 2 HKD.
class KESTTRADECENTER_EXPORT CReqCashIn : public CTradeRequest
{
    Q_OBJECT
public:
    CReqCashIn(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component, CHttpRequest* parent);
    ~CReqCashIn() override;

    std::string token;
    int ccy = 2;
    double amount = 0.0;
    int mode = 0;
    std::string bank_name;
    std::string bank_no;
    std::string cash_time;
    std::string image_id;
    std::string accept_bank;
    std::string remark;

protected:
    void ToForm(QtHttpClient::Form* form) override;
};
