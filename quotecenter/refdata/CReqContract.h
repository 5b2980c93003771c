#pragma once

#include "CHttpRequest.h"
#include "kestquotecenter_export.h"

#include <memory>
#include <string>

// Terms of one futures contract; the reply is filed under symbol and exchange.
class KESTQUOTECENTER_EXPORT CReqContract : public CHttpRequest
{
    Q_OBJECT
public:
    CReqContract(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                 CHttpRequest* parent = nullptr);
    ~CReqContract() override;

    std::string m_strToken;
    std::string m_strSymbol;
    std::string m_strExchange;

protected:
    void ToForm(QtHttpClient::Form* form) override;
};
