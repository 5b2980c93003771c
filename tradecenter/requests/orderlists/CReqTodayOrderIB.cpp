/*
 * Builds the IB form for today's orders or deals; it has no dates or paging, unlike the IB history
 * form.
 */
#include "CReqTodayOrderIB.h"

#include "CTradeForm.h"

CReqTodayOrderIB::CReqTodayOrderIB(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                                   CHttpRequest* parent)
    : CTradeRequest(url, isPost, std::move(component), parent)
{
}

CReqTodayOrderIB::~CReqTodayOrderIB() = default;

void CReqTodayOrderIB::ToForm(QtHttpClient::Form* form)
{
    CTradeForm(form, *this).Text("token", token).IntIfPositive("category", category);
}
