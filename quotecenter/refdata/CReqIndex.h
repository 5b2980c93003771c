#pragma once

#include "CHttpRequest.h"
#include "kestquotecenter_export.h"

#include <memory>
#include <string>

// The world-index quotes: a GET of the configured address, which carries the query itself.
class KESTQUOTECENTER_EXPORT CReqIndex : public CHttpRequest
{
    Q_OBJECT
public:
    CReqIndex(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
              QObject* parent = nullptr);
    ~CReqIndex() override;

protected:
    void ToForm(QtHttpClient::Form* form) override;
};
