#pragma once

#include "CTradeRequest.h"

#include <string>

// Today's orders (category 0) or deals (1) of the IB account.
class KESTTRADECENTER_EXPORT CReqTodayOrderIB : public CTradeRequest
{
    Q_OBJECT
public:
    CReqTodayOrderIB(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                     CHttpRequest* parent);
    ~CReqTodayOrderIB() override;

    std::string token;
    int category = 0;

protected:
    void ToForm(QtHttpClient::Form* form) override;
};
