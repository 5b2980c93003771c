#pragma once

#include "CHttpRequest.h"
#include "kestquotecenter_export.h"

#include <memory>
#include <string>

// Home page of one market: its indices and market rows.
class KESTQUOTECENTER_EXPORT CReqMarketHome : public CHttpRequest
{
    Q_OBJECT
public:
    CReqMarketHome(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                   CHttpRequest* parent = nullptr);
    ~CReqMarketHome() override;

    std::string m_strToken;
    int m_nExchange = 0;

protected:
    void ToForm(QtHttpClient::Form* form) override;
};
