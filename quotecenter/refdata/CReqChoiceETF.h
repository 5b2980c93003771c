/*
 * Declares a request that takes one exchange number as its whole input.
 */
#pragma once

#include "CHttpRequest.h"
#include "kestquotecenter_export.h"

#include <memory>
#include <string>

// ETF choices of one exchange.
class KESTQUOTECENTER_EXPORT CReqChoiceETF : public CHttpRequest
{
    Q_OBJECT
public:
    CReqChoiceETF(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                  CHttpRequest* parent = nullptr);
    ~CReqChoiceETF() override;

    // Starts at -1; ToForm passes it on unchanged, together with kEtfExchanges.
    int m_nExchange = -1;

protected:
    void ToForm(QtHttpClient::Form* form) override;
};
