/*
 * Builds the form that cancels a new-share application.
 */
#include "CReqIPOCancel.h"

#include "CTradeForm.h"

CReqIPOCancel::CReqIPOCancel(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                             CHttpRequest* parent)
    : CTradeRequest(url, isPost, std::move(component), parent)
{
}

CReqIPOCancel::~CReqIPOCancel() = default;

void CReqIPOCancel::ToForm(QtHttpClient::Form* form)
{
    // The application is named by exchange and symbol; unlike CReqIPOAdd, the form carries no
    // quantity or loan ratio.
    CTradeForm(form, *this)
        .Text("token", token)
        .Text("tradeToken", tradeToken)
        .Text("exchange", exchange)
        .Text("symbol", symbol);
}
