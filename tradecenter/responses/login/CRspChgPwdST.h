#pragma once

#include "CTradeResponse.h"

// Reply to an ST trade password change: status and message only.
class KESTTRADECENTER_EXPORT CRspChgPwdST : public CTradeResponse
{
protected:
    void ResetForReply() override;
    void ParseDatainJson(const QJsonObject* data, const CHttpRequest* request) override;
};
