#pragma once

#include "CTradeResponse.h"

// Reply to whether the IB account is open: status and message only.
class KESTTRADECENTER_EXPORT CRspIsOpenIB : public CTradeResponse
{
protected:
    void ResetForReply() override;
    void ParseDatainJson(const QJsonObject* data, const CHttpRequest* request) override;
};
