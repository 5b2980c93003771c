#pragma once

#include "CTradeResponse.h"

// Reply to a withdrawal application: status and message only.
class KESTTRADECENTER_EXPORT CRspCashOut : public CTradeResponse
{
protected:
    void ResetForReply() override;
    void ParseDatainJson(const QJsonObject* data, const CHttpRequest* request) override;
};
