#pragma once

#include "CTradeRequest.h"
#include "OrderAdd.h"

#include <string>

// Asks the charges of a planned order (side 1 buy, 2 sell).
class KESTTRADECENTER_EXPORT CReqOrderCharge : public CTradeRequest
{
    Q_OBJECT
public:
    CReqOrderCharge(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                    CHttpRequest* parent);
    ~CReqOrderCharge() override;

    // The id under which the response keeps this call's result; unique in the process.
    unsigned int GetReqId();

    std::string token;
    int bs_flag = OrderAdd::NoSide; // 1 buy, 2 sell
    std::string symbol;
    std::string price;
    std::string qty;
    std::string exchange;

protected:
    void ToForm(QtHttpClient::Form* form) override;
};
