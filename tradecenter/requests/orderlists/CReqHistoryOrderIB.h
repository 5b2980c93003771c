#pragma once

#include "CTradeRequest.h"

#include <string>

// History orders or deals of the IB account over a date range, one page.
class KESTTRADECENTER_EXPORT CReqHistoryOrderIB : public CTradeRequest
{
    Q_OBJECT
public:
    CReqHistoryOrderIB(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                       CHttpRequest* parent);
    ~CReqHistoryOrderIB() override;

    // The id under which the response keeps this call's result; unique in the process.
    unsigned int GetReqId();

    std::string token;
    std::string from_trade_date;
    std::string to_trade_date;
    int category = 0;
    int page = 0;
    int page_size = 0;

protected:
    void ToForm(QtHttpClient::Form* form) override;
};
