#pragma once

#include "CTradeRequest.h"

#include <string>

// Asks the details of one order of the ST account.
class KESTTRADECENTER_EXPORT CReqOrderDetailST : public CTradeRequest
{
    Q_OBJECT
public:
    CReqOrderDetailST(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                      CHttpRequest* parent);
    ~CReqOrderDetailST() override;

    std::string token;
    std::string order_no;

protected:
    void ToForm(QtHttpClient::Form* form) override;
};
