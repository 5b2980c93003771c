#pragma once

#include "CTradeResponse.h"

// Reply to the e-mailed password reset: status and message only.
class KESTTRADECENTER_EXPORT CRspResetPwd : public CTradeResponse
{
protected:
    void ResetForReply() override;
    void ParseDatainJson(const QJsonObject* data, const CHttpRequest* request) override;
};
