#pragma once

#include "CTradeRequest.h"

#include <string>

// New trade password at the end of the forgotten-password wizard of the IB and ST accounts.
class KESTTRADECENTER_EXPORT CReqForgetPwd : public CTradeRequest
{
    Q_OBJECT
public:
    CReqForgetPwd(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                  CHttpRequest* parent);
    ~CReqForgetPwd() override;

    int type = 0;
    std::string token;
    std::string mobile;
    std::string region;
    std::string password;

protected:
    void ToForm(QtHttpClient::Form* form) override;
};
