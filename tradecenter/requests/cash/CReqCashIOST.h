#pragma once

#include "CTradeRequest.h"

#include <string>

// Fund history of the ST account between two dates, by direction as CReqCashIO.
class KESTTRADECENTER_EXPORT CReqCashIOST : public CTradeRequest
{
    Q_OBJECT
public:
    CReqCashIOST(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                 CHttpRequest* parent);
    ~CReqCashIOST() override;

    std::string token;
    std::string tradeToken;
    std::string from_trade_date;
    std::string to_trade_date;
    int type = 0;

protected:
    void ToForm(QtHttpClient::Form* form) override;
};
