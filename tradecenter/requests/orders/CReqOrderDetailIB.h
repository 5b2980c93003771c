#pragma once

#include "CTradeRequest.h"

#include <string>

// Asks the details of one order of the IB account.
class KESTTRADECENTER_EXPORT CReqOrderDetailIB : public CTradeRequest
{
    Q_OBJECT
public:
    CReqOrderDetailIB(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                      CHttpRequest* parent);
    ~CReqOrderDetailIB() override;

    std::string token;
    std::string order_no;

protected:
    void ToForm(QtHttpClient::Form* form) override;
};
