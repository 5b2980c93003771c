#pragma once

#include "CTradeRequest.h"

#include <string>

// The account's new-share applications (type 1) or cancelled applications (2), one page.
class KESTTRADECENTER_EXPORT CReqIPOOrders : public CTradeRequest
{
    Q_OBJECT
public:
    CReqIPOOrders(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                  CHttpRequest* parent);
    ~CReqIPOOrders() override;

    // The id under which the response keeps this call's result; unique in the process.
    unsigned int GetReqId();

    std::string token;
    int page = 0;
    int page_size = 0;
    int type = 1;

protected:
    void ToForm(QtHttpClient::Form* form) override;
};
