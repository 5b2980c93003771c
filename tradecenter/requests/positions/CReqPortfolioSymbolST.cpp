/*
 * Writes an ST query for one instrument into a form, with the same keys as CReqPortfolioSymbolIB
 * and the same one-time sending through CPositionRequest.
 */
#include "CReqPortfolioSymbolST.h"

#include "CTradeForm.h"

CReqPortfolioSymbolST::CReqPortfolioSymbolST(const std::string& url, bool isPost,
                                             std::weak_ptr<CHttpDataComponent> component, CHttpRequest* parent)
    : CPositionRequest(url, isPost, std::move(component), parent)
{
}

CReqPortfolioSymbolST::~CReqPortfolioSymbolST() = default;

void CReqPortfolioSymbolST::ToForm(QtHttpClient::Form* form)
{
    CTradeForm(form, *this)
        .Text("token", token)
        .Text("symbol", symbol)
        .Text("exchange", exchange);
}
