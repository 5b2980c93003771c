#pragma once

#include "CTradeRequest.h"

#include <string>

// Asks the details of one order of the standard and global accounts.
class KESTTRADECENTER_EXPORT CReqOrderDetail : public CTradeRequest
{
    Q_OBJECT
public:
    CReqOrderDetail(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                    CHttpRequest* parent);
    ~CReqOrderDetail() override;

    std::string token;
    std::string order_no;

protected:
    void ToForm(QtHttpClient::Form* form) override;
};
