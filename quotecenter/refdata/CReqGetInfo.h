/*
 * Both fields are public and start empty; ToForm reads them when the form is built, so they have
 * to be filled before that.
 */
#pragma once

#include "CHttpRequest.h"
#include "kestquotecenter_export.h"

#include <memory>
#include <string>
#include <vector>

// Short information on several instruments.
class KESTQUOTECENTER_EXPORT CReqGetInfo : public CHttpRequest
{
    Q_OBJECT
public:
    CReqGetInfo(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                CHttpRequest* parent = nullptr);
    ~CReqGetInfo() override;

    std::string m_strToken;
    std::vector<std::string> m_vecSymbol;

protected:
    void ToForm(QtHttpClient::Form* form) override;
};
