/*
 * All three texts start empty and are read by ToForm when the form is built; exchange and symbol
 * are independent of each other.
 */
#pragma once

#include "CHttpRequest.h"
#include "kestquotecenter_export.h"

#include <memory>
#include <string>

// Futures list, optionally narrowed to an exchange and a symbol.
class KESTQUOTECENTER_EXPORT CReqQHList : public CHttpRequest
{
    Q_OBJECT
public:
    CReqQHList(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
               CHttpRequest* parent = nullptr);
    ~CReqQHList() override;

    std::string m_strToken;
    std::string m_strExchange;
    std::string m_strSymbol;

protected:
    void ToForm(QtHttpClient::Form* form) override;
};
