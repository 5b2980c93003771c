/*
 * ToForm reads the two public texts when the form is built, so later changes to them do not reach
 * a form already filled.
 */
#pragma once

#include "CHttpRequest.h"
#include "kestquotecenter_export.h"

#include <memory>
#include <string>

// Margin-lending list of one exchange.
class KESTQUOTECENTER_EXPORT CReqMarginList : public CHttpRequest
{
    Q_OBJECT
public:
    CReqMarginList(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                   CHttpRequest* parent = nullptr);
    ~CReqMarginList() override;

    std::string m_strToken;
    std::string m_strExchange;

protected:
    void ToForm(QtHttpClient::Form* form) override;
};
