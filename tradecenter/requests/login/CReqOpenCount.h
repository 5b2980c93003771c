#pragma once

#include "CTradeRequest.h"

#include <string>

// How far the opening of accounts with the brokerages has come, and which one is recommended.
class KESTTRADECENTER_EXPORT CReqOpenCount : public CTradeRequest
{
    Q_OBJECT
public:
    CReqOpenCount(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                  CHttpRequest* parent);
    ~CReqOpenCount() override;

    std::string token;

protected:
    void ToForm(QtHttpClient::Form* form) override;
};
