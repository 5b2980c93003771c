/*
 * Declares a request whose three text members start empty, so one the caller leaves unset reaches
 * ToForm as an empty string.
 */
#pragma once

#include "CTradeRequest.h"

#include <string>

// Cancels an open order of the ST account.
class KESTTRADECENTER_EXPORT CReqOrderActionCancelST : public CTradeRequest
{
    Q_OBJECT
public:
    CReqOrderActionCancelST(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                            CHttpRequest* parent);
    ~CReqOrderActionCancelST() override;

    std::string token;
    std::string tradeToken;
    std::string order_no;

protected:
    void ToForm(QtHttpClient::Form* form) override;
};
