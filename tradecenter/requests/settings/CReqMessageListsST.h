/*
 * Declares a request on CTradeRequest directly, so it lacks the send-on-signal slot that
 * CPositionRequest gives the portfolio requests.
 */
#pragma once

#include "CTradeRequest.h"

#include <string>

// Messages of the ST account.
class KESTTRADECENTER_EXPORT CReqMessageListsST : public CTradeRequest
{
    Q_OBJECT
public:
    CReqMessageListsST(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                       CHttpRequest* parent);
    ~CReqMessageListsST() override;

    std::string token;

protected:
    void ToForm(QtHttpClient::Form* form) override;
};
