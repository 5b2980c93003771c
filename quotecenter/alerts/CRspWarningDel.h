#pragma once

#include "CHttpResponse.h"
#include "kestquotecenter_export.h"

// The answer to a deleted alert: the envelope's status and message are the whole result.
class KESTQUOTECENTER_EXPORT CRspWarningDel : public CHttpResponse
{
protected:
    void ParseDatainJson(const QJsonObject* data, const CHttpRequest* request) override;
};
