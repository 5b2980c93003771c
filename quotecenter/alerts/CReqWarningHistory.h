/*
 * Declares the request for a page of fired alerts; the caller sets the token, and the page number
 * to get past the first 20 entries, before the form is built.
 */
#pragma once

#include "CHttpRequest.h"
#include "kestquotecenter_export.h"

#include <memory>
#include <string>

// One page of the price alerts that fired.
class KESTQUOTECENTER_EXPORT CReqWarningHistory : public CHttpRequest
{
    Q_OBJECT
public:
    CReqWarningHistory(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                       CHttpRequest* parent = nullptr);
    ~CReqWarningHistory() override;

    std::string m_strToken;
    int m_nPage = 1; // counted from 1
    int m_nPageSize = 20;

protected:
    void ToForm(QtHttpClient::Form* form) override;
};
