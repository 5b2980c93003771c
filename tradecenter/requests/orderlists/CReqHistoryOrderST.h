#pragma once

#include "CTradeRequest.h"

#include <string>

// History orders or deals of the ST account, paged by the last order id seen.
class KESTTRADECENTER_EXPORT CReqHistoryOrderST : public CTradeRequest
{
    Q_OBJECT
public:
    CReqHistoryOrderST(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                       CHttpRequest* parent);
    ~CReqHistoryOrderST() override;

    std::string token;
    int category = 0;
    std::string skip_order_id = "0";
    int page_size = 0;
    std::string from_trade_date;
    std::string to_trade_date;

protected:
    void ToForm(QtHttpClient::Form* form) override;
};
