/*
 * Supplies token as the only field of the form; unlike CReqCashInfo, this ST query takes no
 * tradeToken.
 */
#include "CReqCashInfoST.h"

#include "CTradeForm.h"

CReqCashInfoST::CReqCashInfoST(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                               CHttpRequest* parent)
    : CTradeRequest(url, isPost, std::move(component), parent)
{
}

CReqCashInfoST::~CReqCashInfoST() = default;

void CReqCashInfoST::ToForm(QtHttpClient::Form* form)
{
    CTradeForm(form, *this).Text("token", token);
}
