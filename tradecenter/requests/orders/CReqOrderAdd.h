#pragma once

#include "CTradeRequest.h"
#include "OrderAdd.h"

#include <string>

// Places an order on the standard and global accounts.
class KESTTRADECENTER_EXPORT CReqOrderAdd : public CTradeRequest
{
    Q_OBJECT
public:
    CReqOrderAdd(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                 CHttpRequest* parent);
    ~CReqOrderAdd() override;

    // The id under which the response keeps this call's result; unique in the process.
    unsigned int GetReqId();

    std::string token;
    std::string tradeToken;
    std::string exchange;
    std::string symbol;
    OrderAdd::OrderType order_type = OrderAdd::OrderType(0);
    int qty = 0;
    double price = 0.0;
    int bs_flag = OrderAdd::NoSide; // 0 buy, 1 sell

protected:
    void ToForm(QtHttpClient::Form* form) override;
    // The back end's text for an order kind; empty for a kind it does not know.
    std::string OrderType2Str(OrderAdd::OrderType type);
};
