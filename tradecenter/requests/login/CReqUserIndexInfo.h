#pragma once

#include "CTradeRequest.h"

#include <string>

// Whether the ST account has a trade password and still needs its web login.
class KESTTRADECENTER_EXPORT CReqUserIndexInfo : public CTradeRequest
{
    Q_OBJECT
public:
    CReqUserIndexInfo(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                      CHttpRequest* parent);
    ~CReqUserIndexInfo() override;

    std::string token;

protected:
    void ToForm(QtHttpClient::Form* form) override;
};
