/*
 * Declares the IB account check, which takes token as input and has no member for the answer.
 */
#pragma once

#include "CTradeRequest.h"

#include <string>

// Whether the IB account is open.
class KESTTRADECENTER_EXPORT CReqIsOpenIB : public CTradeRequest
{
    Q_OBJECT
public:
    CReqIsOpenIB(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                 CHttpRequest* parent);
    ~CReqIsOpenIB() override;

    std::string token;

protected:
    void ToForm(QtHttpClient::Form* form) override;
};
