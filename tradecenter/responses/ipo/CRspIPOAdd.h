#pragma once

#include "CTradeResponse.h"

// Reply to a new-share application: status and message only.
class KESTTRADECENTER_EXPORT CRspIPOAdd : public CTradeResponse
{
protected:
    void ResetForReply() override;
    void ParseDatainJson(const QJsonObject* data, const CHttpRequest* request) override;
};
