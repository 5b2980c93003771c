/*
 * Writes a query for one instrument into a form. Symbol and exchange together name the instrument,
 * and no tradeToken is sent, unlike in CReqPortfolIO.
 */
#include "CReqPortfolIOSymbol.h"

#include "CTradeForm.h"

CReqPortfolIOSymbol::CReqPortfolIOSymbol(const std::string& url, bool isPost,
                                         std::weak_ptr<CHttpDataComponent> component, CHttpRequest* parent)
    : CPositionRequest(url, isPost, std::move(component), parent)
{
}

CReqPortfolIOSymbol::~CReqPortfolIOSymbol() = default;

void CReqPortfolIOSymbol::ToForm(QtHttpClient::Form* form)
{
    CTradeForm(form, *this)
        .Text("token", token)
        .Text("symbol", symbol)
        .Text("exchange", exchange);
}
