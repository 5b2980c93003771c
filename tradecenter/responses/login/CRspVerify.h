#pragma once

#include "CTradeResponse.h"

// Reply to the picture-code check: status and message only.
class KESTTRADECENTER_EXPORT CRspVerify : public CTradeResponse
{
protected:
    void ResetForReply() override;
    void ParseDatainJson(const QJsonObject* data, const CHttpRequest* request) override;
};
