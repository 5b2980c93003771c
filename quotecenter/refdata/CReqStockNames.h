/*
 * One request covers the whole symbol vector; token and symbols start empty and are read when
 * ToForm builds the form.
 */
#pragma once

#include "CHttpRequest.h"
#include "kestquotecenter_export.h"

#include <memory>
#include <string>
#include <vector>

// Names of several instruments.
class KESTQUOTECENTER_EXPORT CReqStockNames : public CHttpRequest
{
    Q_OBJECT
public:
    CReqStockNames(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                   CHttpRequest* parent = nullptr);
    ~CReqStockNames() override;

    std::string m_strToken;
    std::vector<std::string> m_vecSymbol;

protected:
    void ToForm(QtHttpClient::Form* form) override;
};
