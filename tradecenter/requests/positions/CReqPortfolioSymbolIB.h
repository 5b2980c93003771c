#pragma once

#include "CPositionRequest.h"

#include <string>

// The figures that bound an order on one instrument, IB account.
class KESTTRADECENTER_EXPORT CReqPortfolioSymbolIB : public CPositionRequest
{
    Q_OBJECT
public:
    CReqPortfolioSymbolIB(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                          CHttpRequest* parent);
    ~CReqPortfolioSymbolIB() override;

    std::string token;
    std::string symbol;
    std::string exchange;

protected:
    void ToForm(QtHttpClient::Form* form) override;
};
