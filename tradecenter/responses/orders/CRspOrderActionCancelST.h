#pragma once

#include "CTradeResponse.h"

// Reply to an ST order cancellation: status and message only.
class KESTTRADECENTER_EXPORT CRspOrderActionCancelST : public CTradeResponse
{
protected:
    void ResetForReply() override;
    void ParseDatainJson(const QJsonObject* data, const CHttpRequest* request) override;
};
