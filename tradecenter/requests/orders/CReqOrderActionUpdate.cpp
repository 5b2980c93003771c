/*
 * Writes an order amendment into a form. The new price and quantity are strings here, so they go
 * through Text, while CReqOrderAdd holds numbers and formats them with Fixed3 and Int.
 */
#include "CReqOrderActionUpdate.h"

#include "CTradeForm.h"

CReqOrderActionUpdate::CReqOrderActionUpdate(const std::string& url, bool isPost,
                                             std::weak_ptr<CHttpDataComponent> component, CHttpRequest* parent)
    : CTradeRequest(url, isPost, std::move(component), parent)
{
}

CReqOrderActionUpdate::~CReqOrderActionUpdate() = default;

void CReqOrderActionUpdate::ToForm(QtHttpClient::Form* form)
{
    CTradeForm(form, *this)
        .Text("token", token)
        .Text("tradeToken", tradeToken)
        .Text("order_no", order_no)
        .Text("price", price)
        .Text("qty", qty);
}
