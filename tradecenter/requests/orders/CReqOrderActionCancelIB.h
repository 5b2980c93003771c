/*
 * Declares a request that holds its parameters as public strings; set them before ToForm runs,
 * because it reads them straight from the object.
 */
#pragma once

#include "CTradeRequest.h"

#include <string>

// Cancels an open order of the IB account.
class KESTTRADECENTER_EXPORT CReqOrderActionCancelIB : public CTradeRequest
{
    Q_OBJECT
public:
    CReqOrderActionCancelIB(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                            CHttpRequest* parent);
    ~CReqOrderActionCancelIB() override;

    std::string token;
    std::string tradeToken;
    std::string order_no;

protected:
    void ToForm(QtHttpClient::Form* form) override;
};
