#pragma once

#include "CHttpResponse.h"
#include "kestquotecenter_export.h"

// The answer to a saved alert: the envelope's status and message are the whole result.
class KESTQUOTECENTER_EXPORT CRspWarningModify : public CHttpResponse
{
protected:
    void ParseDatainJson(const QJsonObject* data, const CHttpRequest* request) override;
};
