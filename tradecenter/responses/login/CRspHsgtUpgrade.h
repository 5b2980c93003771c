#pragma once

#include "CTradeResponse.h"

// Reply to enabling Stock Connect: status and message only.
class KESTTRADECENTER_EXPORT CRspHsgtUpgrade : public CTradeResponse
{
protected:
    void ResetForReply() override;
    void ParseDatainJson(const QJsonObject* data, const CHttpRequest* request) override;
};
