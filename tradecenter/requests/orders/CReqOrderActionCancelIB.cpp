/*
 * Writes an order cancellation into a form: the caller sets the members, then ToForm passes both
 * tokens and the order number through one CTradeForm chain.
 */
#include "CReqOrderActionCancelIB.h"

#include "CTradeForm.h"

CReqOrderActionCancelIB::CReqOrderActionCancelIB(const std::string& url, bool isPost,
                                                 std::weak_ptr<CHttpDataComponent> component, CHttpRequest* parent)
    : CTradeRequest(url, isPost, std::move(component), parent)
{
}

CReqOrderActionCancelIB::~CReqOrderActionCancelIB() = default;

void CReqOrderActionCancelIB::ToForm(QtHttpClient::Form* form)
{
    CTradeForm(form, *this)
        .Text("token", token)
        .Text("tradeToken", tradeToken)
        .Text("order_no", order_no);
}
