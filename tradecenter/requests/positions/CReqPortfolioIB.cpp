/*
 * Writes an IB portfolio query into a form with the same two keys as CReqPortfolIO;
 * CPositionRequest handles the delayed sending.
 */
#include "CReqPortfolioIB.h"

#include "CTradeForm.h"

CReqPortfolioIB::CReqPortfolioIB(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                                 CHttpRequest* parent)
    : CPositionRequest(url, isPost, std::move(component), parent)
{
}

CReqPortfolioIB::~CReqPortfolioIB() = default;

void CReqPortfolioIB::ToForm(QtHttpClient::Form* form)
{
    CTradeForm(form, *this).Text("token", token).Text("tradeToken", tradeToken);
}
