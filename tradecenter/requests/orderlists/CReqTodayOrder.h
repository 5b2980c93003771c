#pragma once

#include "CTradeRequest.h"

#include <string>

// Today's orders (category 0) or deals (1) of the standard and global accounts.
class KESTTRADECENTER_EXPORT CReqTodayOrder : public CTradeRequest
{
    Q_OBJECT
public:
    CReqTodayOrder(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                   CHttpRequest* parent);
    ~CReqTodayOrder() override;

    std::string token;
    int category = 0;

protected:
    void ToForm(QtHttpClient::Form* form) override;
};
