/*
 * Builds the form that cancels an open order.
 */
#include "CReqOrderActionCancel.h"

#include "CTradeForm.h"

CReqOrderActionCancel::CReqOrderActionCancel(const std::string& url, bool isPost,
                                             std::weak_ptr<CHttpDataComponent> component, CHttpRequest* parent)
    : CTradeRequest(url, isPost, std::move(component), parent)
{
}

CReqOrderActionCancel::~CReqOrderActionCancel() = default;

void CReqOrderActionCancel::ToForm(QtHttpClient::Form* form)
{
    // order_no alone picks the order, with no exchange or symbol, and tradeToken goes along
    // besides the token.
    CTradeForm(form, *this)
        .Text("token", token)
        .Text("tradeToken", tradeToken)
        .Text("order_no", order_no);
}
