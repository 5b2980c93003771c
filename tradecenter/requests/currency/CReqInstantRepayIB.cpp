/*
 * Writes both tokens and the currency in debt; no amount goes along, as the request asks for the
 * terms of a repayment.
 */
#include "CReqInstantRepayIB.h"

#include "CTradeForm.h"

CReqInstantRepayIB::CReqInstantRepayIB(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                                       CHttpRequest* parent)
    : CTradeRequest(url, isPost, std::move(component), parent)
{
}

CReqInstantRepayIB::~CReqInstantRepayIB() = default;

void CReqInstantRepayIB::ToForm(QtHttpClient::Form* form)
{
    CTradeForm(form, *this)
        .Text("token", token)
        .Text("tradeToken", tradeToken)
        .Text("ccy", ccy);
}
