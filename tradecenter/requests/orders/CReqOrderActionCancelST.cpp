/*
 * Turns an ST cancellation into form fields, with the same three keys as CReqOrderActionCancelIB;
 * the class picks no url itself, the caller passes it in.
 */
#include "CReqOrderActionCancelST.h"

#include "CTradeForm.h"

CReqOrderActionCancelST::CReqOrderActionCancelST(const std::string& url, bool isPost,
                                                 std::weak_ptr<CHttpDataComponent> component, CHttpRequest* parent)
    : CTradeRequest(url, isPost, std::move(component), parent)
{
}

CReqOrderActionCancelST::~CReqOrderActionCancelST() = default;

void CReqOrderActionCancelST::ToForm(QtHttpClient::Form* form)
{
    CTradeForm(form, *this)
        .Text("token", token)
        .Text("tradeToken", tradeToken)
        .Text("order_no", order_no);
}
