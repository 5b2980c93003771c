/*
 * Declares a portfolio request with one parameter; through CPositionRequest, its signal_Request
 * sends it at most once per object.
 */
#pragma once

#include "CPositionRequest.h"

#include <string>

// Positions and totals of the ST account.
class KESTTRADECENTER_EXPORT CReqPortfolioST : public CPositionRequest
{
    Q_OBJECT
public:
    CReqPortfolioST(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                    CHttpRequest* parent);
    ~CReqPortfolioST() override;

    std::string token;

protected:
    void ToForm(QtHttpClient::Form* form) override;
};
