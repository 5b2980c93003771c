#pragma once

#include "CPositionRequest.h"

#include <string>

// The figures that bound an order on one instrument, ST account.
class KESTTRADECENTER_EXPORT CReqPortfolioSymbolST : public CPositionRequest
{
    Q_OBJECT
public:
    CReqPortfolioSymbolST(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                          CHttpRequest* parent);
    ~CReqPortfolioSymbolST() override;

    std::string token;
    std::string symbol;
    std::string exchange;

protected:
    void ToForm(QtHttpClient::Form* form) override;
};
