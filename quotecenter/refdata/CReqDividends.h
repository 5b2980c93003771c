#pragma once

#include "CHttpRequest.h"
#include "kestquotecenter_export.h"

#include <memory>
#include <string>

// Dividend and split events of one instrument; the rights service takes no token.
class KESTQUOTECENTER_EXPORT CReqDividends : public CHttpRequest
{
    Q_OBJECT
public:
    CReqDividends(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                  CHttpRequest* parent = nullptr);
    ~CReqDividends() override;

    std::string m_strMarket;
    std::string m_strInstruCode;

protected:
    void ToForm(QtHttpClient::Form* form) override;
};
