#pragma once

#include "CTradeResponse.h"

// Reply to a deposit notice: status and message only.
class KESTTRADECENTER_EXPORT CRspCashIn : public CTradeResponse
{
protected:
    void ResetForReply() override;
    void ParseDatainJson(const QJsonObject* data, const CHttpRequest* request) override;
};
