#pragma once

#include "CTradeRequest.h"

#include <string>

// Places a stop-profit/stop-loss order on the ST account; the texts go out as the caller set them.
class KESTTRADECENTER_EXPORT CReqPlOrderAddST : public CTradeRequest
{
    Q_OBJECT
public:
    CReqPlOrderAddST(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                     CHttpRequest* parent);
    ~CReqPlOrderAddST() override;

    std::string token;
    std::string tradeToken;
    std::string exchange;
    std::string symbol;
    int qty = 0;
    double profit_price = 0.0;
    double loss_price = 0.0;
    double stop_limit_price = 0.0;
    std::string order_type;
    std::string bs_flag;
    std::string duration_type;
    std::string asset_type;

protected:
    void ToForm(QtHttpClient::Form* form) override;
};
