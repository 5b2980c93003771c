/*
 * Writes an IB order query into a form from two strings, token and order_no, which the caller sets
 * before ToForm reads them.
 */
#include "CReqOrderDetailIB.h"

#include "CTradeForm.h"

CReqOrderDetailIB::CReqOrderDetailIB(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                                     CHttpRequest* parent)
    : CTradeRequest(url, isPost, std::move(component), parent)
{
}

CReqOrderDetailIB::~CReqOrderDetailIB() = default;

void CReqOrderDetailIB::ToForm(QtHttpClient::Form* form)
{
    CTradeForm(form, *this).Text("token", token).Text("order_no", order_no);
}
