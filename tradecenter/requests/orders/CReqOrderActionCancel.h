#pragma once

#include "CTradeRequest.h"

#include <string>

// Cancels an open order of the standard and global accounts.
class KESTTRADECENTER_EXPORT CReqOrderActionCancel : public CTradeRequest
{
    Q_OBJECT
public:
    CReqOrderActionCancel(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                          CHttpRequest* parent);
    ~CReqOrderActionCancel() override;

    std::string token;
    std::string tradeToken;
    std::string order_no;

protected:
    void ToForm(QtHttpClient::Form* form) override;
};
