#pragma once

#include "CTradeRequest.h"

#include <string>

// Amends the price and quantity of an open order; both go out as the caller wrote them.
class KESTTRADECENTER_EXPORT CReqOrderActionUpdate : public CTradeRequest
{
    Q_OBJECT
public:
    CReqOrderActionUpdate(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                          CHttpRequest* parent);
    ~CReqOrderActionUpdate() override;

    std::string token;
    std::string tradeToken;
    std::string order_no;
    std::string price;
    std::string qty;

protected:
    void ToForm(QtHttpClient::Form* form) override;
};
