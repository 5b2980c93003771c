#pragma once

#include "CTradeResponse.h"

// Reply to the IB index call: status and message only.
class KESTTRADECENTER_EXPORT CRspIndexIB : public CTradeResponse
{
protected:
    void ResetForReply() override;
    void ParseDatainJson(const QJsonObject* data, const CHttpRequest* request) override;
};
