#pragma once

#include "CTradeRequest.h"

#include <string>

// Marks ST messages read by their ids, written as the back end expects.
class KESTTRADECENTER_EXPORT CReqReadST : public CTradeRequest
{
    Q_OBJECT
public:
    CReqReadST(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component, CHttpRequest* parent);
    ~CReqReadST() override;

    std::string token;
    std::string message_ids;

protected:
    void ToForm(QtHttpClient::Form* form) override;
};
