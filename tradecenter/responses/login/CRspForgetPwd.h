#pragma once

#include "CTradeResponse.h"

// Reply to the new password of the forgotten-password wizard: status and message only.
class KESTTRADECENTER_EXPORT CRspForgetPwd : public CTradeResponse
{
protected:
    void ResetForReply() override;
    void ParseDatainJson(const QJsonObject* data, const CHttpRequest* request) override;
};
