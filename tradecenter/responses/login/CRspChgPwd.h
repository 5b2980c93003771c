#pragma once

#include "CTradeResponse.h"

// Reply to a trade password change: status and message only.
class KESTTRADECENTER_EXPORT CRspChgPwd : public CTradeResponse
{
protected:
    void ResetForReply() override;
    void ParseDatainJson(const QJsonObject* data, const CHttpRequest* request) override;
};
