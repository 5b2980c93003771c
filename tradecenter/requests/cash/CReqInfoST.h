#pragma once

#include "CTradeRequest.h"

#include <string>

// The bank details for paying into the ST account.
class KESTTRADECENTER_EXPORT CReqInfoST : public CTradeRequest
{
    Q_OBJECT
public:
    CReqInfoST(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component, CHttpRequest* parent);
    ~CReqInfoST() override;

    std::string token;

protected:
    void ToForm(QtHttpClient::Form* form) override;
};
