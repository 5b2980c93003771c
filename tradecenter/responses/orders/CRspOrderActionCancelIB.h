#pragma once

#include "CTradeResponse.h"

// Reply to an IB order cancellation: status and message only.
class KESTTRADECENTER_EXPORT CRspOrderActionCancelIB : public CTradeResponse
{
protected:
    void ResetForReply() override;
    void ParseDatainJson(const QJsonObject* data, const CHttpRequest* request) override;
};
