/*
 * Fills the form with both tokens, an amount and its currency; ccy is already a text code here, so
 * it needs no Mapped step.
 */
#include "CReqIndexIB.h"

#include "CTradeForm.h"

CReqIndexIB::CReqIndexIB(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                         CHttpRequest* parent)
    : CTradeRequest(url, isPost, std::move(component), parent)
{
}

CReqIndexIB::~CReqIndexIB() = default;

void CReqIndexIB::ToForm(QtHttpClient::Form* form)
{
    CTradeForm(form, *this)
        .Text("token", token)
        .Text("tradeToken", tradeToken)
        .Fixed3("amount", amount)
        .Text("ccy", ccy);
}
