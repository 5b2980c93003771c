/*
 * Writes an IB query for one instrument into a form from three strings; as a CPositionRequest it
 * can also be sent by emitting its signal_Request.
 */
#include "CReqPortfolioSymbolIB.h"

#include "CTradeForm.h"

CReqPortfolioSymbolIB::CReqPortfolioSymbolIB(const std::string& url, bool isPost,
                                             std::weak_ptr<CHttpDataComponent> component, CHttpRequest* parent)
    : CPositionRequest(url, isPost, std::move(component), parent)
{
}

CReqPortfolioSymbolIB::~CReqPortfolioSymbolIB() = default;

void CReqPortfolioSymbolIB::ToForm(QtHttpClient::Form* form)
{
    CTradeForm(form, *this)
        .Text("token", token)
        .Text("symbol", symbol)
        .Text("exchange", exchange);
}
