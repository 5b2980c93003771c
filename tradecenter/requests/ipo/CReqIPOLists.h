/*
 * Declares the request for open offers, whose one input, token, has to be set before ToForm reads
 * it.
 */
#pragma once

#include "CTradeRequest.h"

#include <string>

// New-share offers open for subscription.
class KESTTRADECENTER_EXPORT CReqIPOLists : public CTradeRequest
{
    Q_OBJECT
public:
    CReqIPOLists(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                 CHttpRequest* parent);
    ~CReqIPOLists() override;

    std::string token;

protected:
    void ToForm(QtHttpClient::Form* form) override;
};
