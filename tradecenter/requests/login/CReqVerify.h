#pragma once

#include "CTradeRequest.h"

#include <string>

// Sends the typed picture code and has an SMS code sent (forgotten-password wizard).
class KESTTRADECENTER_EXPORT CReqVerify : public CTradeRequest
{
    Q_OBJECT
public:
    CReqVerify(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component, CHttpRequest* parent);
    ~CReqVerify() override;

    int type = 0;
    std::string token;
    std::string mobile;
    std::string region;
    std::string image_code;

protected:
    void ToForm(QtHttpClient::Form* form) override;
};
