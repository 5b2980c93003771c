/*
 * Declares a portfolio request built on CPositionRequest, so both tokens must be set before
 * signal_Request is emitted, which sends it.
 */
#pragma once

#include "CPositionRequest.h"

#include <string>

// Positions, totals and cash of the IB account.
class KESTTRADECENTER_EXPORT CReqPortfolioIB : public CPositionRequest
{
    Q_OBJECT
public:
    CReqPortfolioIB(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                    CHttpRequest* parent);
    ~CReqPortfolioIB() override;

    std::string token;
    std::string tradeToken;

protected:
    void ToForm(QtHttpClient::Form* form) override;
};
