#pragma once

#include "CPositionRequest.h"

#include <string>

// The figures that bound an order on one instrument, standard and global accounts.
class KESTTRADECENTER_EXPORT CReqPortfolIOSymbol : public CPositionRequest
{
    Q_OBJECT
public:
    CReqPortfolIOSymbol(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                        CHttpRequest* parent);
    ~CReqPortfolIOSymbol() override;

    std::string token;
    std::string symbol;
    std::string exchange;

protected:
    void ToForm(QtHttpClient::Form* form) override;
};
