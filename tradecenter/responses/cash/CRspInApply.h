#pragma once

#include "CTradeResponse.h"

// Reply to a deposit application: status and message only.
class KESTTRADECENTER_EXPORT CRspInApply : public CTradeResponse
{
protected:
    void ResetForReply() override;
    void ParseDatainJson(const QJsonObject* data, const CHttpRequest* request) override;
};
