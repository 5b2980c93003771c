#pragma once

#include "CTradeResponse.h"

// Reply to a recharge authorisation: status and message only.
class KESTTRADECENTER_EXPORT CRspPayRechargeAuth : public CTradeResponse
{
protected:
    void ResetForReply() override;
    void ParseDatainJson(const QJsonObject* data, const CHttpRequest* request) override;
};
