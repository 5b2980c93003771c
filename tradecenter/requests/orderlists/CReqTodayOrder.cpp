/*
 * Builds the form for today's orders or deals.
 */
#include "CReqTodayOrder.h"

#include "CTradeForm.h"

CReqTodayOrder::CReqTodayOrder(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                               CHttpRequest* parent)
    : CTradeRequest(url, isPost, std::move(component), parent)
{
}

CReqTodayOrder::~CReqTodayOrder() = default;

void CReqTodayOrder::ToForm(QtHttpClient::Form* form)
{
    // category goes through IntIfPositive, so orders (0) and deals (1) do not take the same path
    // there.
    CTradeForm(form, *this).Text("token", token).IntIfPositive("category", category);
}
