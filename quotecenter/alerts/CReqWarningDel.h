#pragma once

#include "CHttpRequest.h"
#include "kestquotecenter_export.h"

#include <memory>
#include <string>

// Deletes the price alert of a stock, named as its code, "." and the exchange code the
// save request carried (several such names may be joined by ",").
class KESTQUOTECENTER_EXPORT CReqWarningDel : public CHttpRequest
{
    Q_OBJECT
public:
    CReqWarningDel(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                   CHttpRequest* parent = nullptr);
    ~CReqWarningDel() override;

    std::string m_strToken;
    std::string m_strSymbol;

protected:
    void ToForm(QtHttpClient::Form* form) override;
};
