/*
 * Declares the Stock Connect request, in which token alone says whose account is meant, so it must
 * be set first.
 */
#pragma once

#include "CTradeRequest.h"

#include <string>

// Enables Stock Connect trading for the account.
class KESTTRADECENTER_EXPORT CReqHsgtUpgrade : public CTradeRequest
{
    Q_OBJECT
public:
    CReqHsgtUpgrade(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                    CHttpRequest* parent);
    ~CReqHsgtUpgrade() override;

    std::string token;

protected:
    void ToForm(QtHttpClient::Form* form) override;
};
