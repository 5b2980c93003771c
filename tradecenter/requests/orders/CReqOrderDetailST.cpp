/*
 * Writes an ST order query into a form, using the same two keys as CReqOrderDetail; the url comes
 * from the caller.
 */
#include "CReqOrderDetailST.h"

#include "CTradeForm.h"

CReqOrderDetailST::CReqOrderDetailST(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                                     CHttpRequest* parent)
    : CTradeRequest(url, isPost, std::move(component), parent)
{
}

CReqOrderDetailST::~CReqOrderDetailST() = default;

void CReqOrderDetailST::ToForm(QtHttpClient::Form* form)
{
    CTradeForm(form, *this).Text("token", token).Text("order_no", order_no);
}
