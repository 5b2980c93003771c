#pragma once

#include "CTradeRequest.h"

#include <string>

// Application for new shares at one application level, with a financing ratio in whole percent.
class KESTTRADECENTER_EXPORT CReqIPOAdd : public CTradeRequest
{
    Q_OBJECT
public:
    CReqIPOAdd(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component, CHttpRequest* parent);
    ~CReqIPOAdd() override;

    std::string token;
    std::string tradeToken;
    std::string exchange;
    std::string symbol;
    int qty = 0;
    int loan_ratio = 0;

protected:
    void ToForm(QtHttpClient::Form* form) override;
};
