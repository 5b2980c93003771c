/*
 * Builds the ST history form, which pages by order id instead of page number.
 */
#include "CReqHistoryOrderST.h"

#include "CTradeForm.h"

CReqHistoryOrderST::CReqHistoryOrderST(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                                       CHttpRequest* parent)
    : CTradeRequest(url, isPost, std::move(component), parent)
{
}

CReqHistoryOrderST::~CReqHistoryOrderST() = default;

void CReqHistoryOrderST::ToForm(QtHttpClient::Form* form)
{
    // skip_order_id is "0" by default; for the next page, set it to the last order id received.
    CTradeForm(form, *this)
        .Text("token", token)
        .Text("from_trade_date", from_trade_date)
        .Text("to_trade_date", to_trade_date)
        .Text("skip_order_id", skip_order_id)
        .IntIfPositive("category", category)
        .IntIfPositive("page_size", page_size);
}
