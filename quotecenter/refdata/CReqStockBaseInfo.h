/*
 * Holds a single symbol, not a vector, so several instruments take several requests; both texts
 * are read when ToForm builds the form.
 */
#pragma once

#include "CHttpRequest.h"
#include "kestquotecenter_export.h"

#include <memory>
#include <string>

// Company base information of one instrument.
class KESTQUOTECENTER_EXPORT CReqStockBaseInfo : public CHttpRequest
{
    Q_OBJECT
public:
    CReqStockBaseInfo(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                      CHttpRequest* parent = nullptr);
    ~CReqStockBaseInfo() override;

    std::string m_strToken;
    std::string m_strSymbol;

protected:
    void ToForm(QtHttpClient::Form* form) override;
};
