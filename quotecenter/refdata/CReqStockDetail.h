#pragma once

#include "CHttpRequest.h"
#include "kestquotecenter_export.h"

#include <memory>
#include <string>

// Reference data of one instrument; the reply is filed under symbol and exchange.
class KESTQUOTECENTER_EXPORT CReqStockDetail : public CHttpRequest
{
    Q_OBJECT
public:
    CReqStockDetail(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                    CHttpRequest* parent = nullptr);
    ~CReqStockDetail() override;

    std::string m_strToken;
    std::string m_strSymbol;
    std::string m_strExchange;

protected:
    void ToForm(QtHttpClient::Form* form) override;
};
