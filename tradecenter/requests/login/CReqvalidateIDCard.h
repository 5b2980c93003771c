#pragma once

#include "CTradeRequest.h"

#include <string>

// Second factor by identity-card number; with no random code, the identity check that opens a password reset.
class KESTTRADECENTER_EXPORT CReqvalidateIDCard : public CTradeRequest
{
    Q_OBJECT
public:
    CReqvalidateIDCard(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                       CHttpRequest* parent);
    ~CReqvalidateIDCard() override;

    std::string token;
    std::string id_card;
    std::string random_code;

protected:
    void ToForm(QtHttpClient::Form* form) override;
};
