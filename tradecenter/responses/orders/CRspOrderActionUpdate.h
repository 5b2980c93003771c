#pragma once

#include "CTradeResponse.h"

// Reply to an order amendment: status and message only.
class KESTTRADECENTER_EXPORT CRspOrderActionUpdate : public CTradeResponse
{
protected:
    void ResetForReply() override;
    void ParseDatainJson(const QJsonObject* data, const CHttpRequest* request) override;
};
