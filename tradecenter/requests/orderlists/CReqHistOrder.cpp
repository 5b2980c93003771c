/*
 * Builds the form for one page of history orders over a date range and exposes the id of the call.
 */
#include "CReqHistOrder.h"

#include "CTradeForm.h"

CReqHistOrder::CReqHistOrder(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                             CHttpRequest* parent)
    : CTradeRequest(url, isPost, std::move(component), parent)
{
}

CReqHistOrder::~CReqHistOrder() = default;

unsigned int CReqHistOrder::GetReqId()
{
    return static_cast<unsigned int>(GetReqID());
}

void CReqHistOrder::ToForm(QtHttpClient::Form* form)
{
    // The dates are passed on as the caller wrote them; category and the paging numbers go through
    // IntIfPositive.
    CTradeForm(form, *this)
        .Text("token", token)
        .Text("from_trade_date", from_trade_date)
        .Text("to_trade_date", to_trade_date)
        .IntIfPositive("category", category)
        .IntIfPositive("page", page)
        .IntIfPositive("page_size", page_size);
}
