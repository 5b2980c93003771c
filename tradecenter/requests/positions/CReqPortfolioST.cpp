/*
 * Writes an ST portfolio query into a form with token alone, where the IB request also sends
 * tradeToken.
 */
#include "CReqPortfolioST.h"

#include "CTradeForm.h"

CReqPortfolioST::CReqPortfolioST(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                                 CHttpRequest* parent)
    : CPositionRequest(url, isPost, std::move(component), parent)
{
}

CReqPortfolioST::~CReqPortfolioST() = default;

void CReqPortfolioST::ToForm(QtHttpClient::Form* form)
{
    CTradeForm(form, *this).Text("token", token);
}
