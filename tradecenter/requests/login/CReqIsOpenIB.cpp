/*
 * Builds the form that asks whether the IB account is open; token is all that it sends.
 */
#include "CReqIsOpenIB.h"

#include "CTradeForm.h"

CReqIsOpenIB::CReqIsOpenIB(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                           CHttpRequest* parent)
    : CTradeRequest(url, isPost, std::move(component), parent)
{
}

CReqIsOpenIB::~CReqIsOpenIB() = default;

void CReqIsOpenIB::ToForm(QtHttpClient::Form* form)
{
    CTradeForm(form, *this).Text("token", token);
}
