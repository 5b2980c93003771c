#pragma once

#include "CTradeResponse.h"

// Reply to marking ST messages read: status and message only.
class KESTTRADECENTER_EXPORT CRspReadST : public CTradeResponse
{
protected:
    void ResetForReply() override;
    void ParseDatainJson(const QJsonObject* data, const CHttpRequest* request) override;
};
