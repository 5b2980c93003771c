#pragma once

#include "CTradeResponse.h"

// Reply to an IB trade password change: status and message only.
class KESTTRADECENTER_EXPORT CRspChgPwdIB : public CTradeResponse
{
protected:
    void ResetForReply() override;
    void ParseDatainJson(const QJsonObject* data, const CHttpRequest* request) override;
};
