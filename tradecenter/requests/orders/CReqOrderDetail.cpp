/*
 * Writes a query for one order into a form; unlike the cancel and update requests it sends no
 * tradeToken, only token and order_no.
 */
#include "CReqOrderDetail.h"

#include "CTradeForm.h"

CReqOrderDetail::CReqOrderDetail(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                                 CHttpRequest* parent)
    : CTradeRequest(url, isPost, std::move(component), parent)
{
}

CReqOrderDetail::~CReqOrderDetail() = default;

void CReqOrderDetail::ToForm(QtHttpClient::Form* form)
{
    CTradeForm(form, *this).Text("token", token).Text("order_no", order_no);
}
