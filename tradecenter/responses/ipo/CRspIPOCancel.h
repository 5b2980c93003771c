#pragma once

#include "CTradeResponse.h"

// Reply to the cancellation of a new-share application: status and message only.
class KESTTRADECENTER_EXPORT CRspIPOCancel : public CTradeResponse
{
protected:
    void ResetForReply() override;
    void ParseDatainJson(const QJsonObject* data, const CHttpRequest* request) override;
};
