#pragma once

#include "CTradeRequest.h"

#include <string>

// Fund history between two dates: all movements (type 0), deposits (1) or withdrawals (2).
class KESTTRADECENTER_EXPORT CReqCashIO : public CTradeRequest
{
    Q_OBJECT
public:
    CReqCashIO(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component, CHttpRequest* parent);
    ~CReqCashIO() override;

    std::string token;
    std::string tradeToken;
    std::string from_trade_date;
    std::string to_trade_date;
    int type = 0;

protected:
    void ToForm(QtHttpClient::Form* form) override;
};
