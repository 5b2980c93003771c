/*
 * The exchange selector is the one input, and no token is held; ToForm reads it when the form is
 * built.
 */
#pragma once

#include "CHttpRequest.h"
#include "kestquotecenter_export.h"

#include <memory>
#include <string>

// Risk-warning list of one exchange.
class KESTQUOTECENTER_EXPORT CReqRiskStockList : public CHttpRequest
{
    Q_OBJECT
public:
    CReqRiskStockList(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                      CHttpRequest* parent = nullptr);
    ~CReqRiskStockList() override;

    int m_nExchange = -1;

protected:
    void ToForm(QtHttpClient::Form* form) override;
};
