/*
 * Builds the ST form for today's orders or deals, with the same two fields as the IB and standard
 * ones.
 */
#include "CReqTodayOrderST.h"

#include "CTradeForm.h"

CReqTodayOrderST::CReqTodayOrderST(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                                   CHttpRequest* parent)
    : CTradeRequest(url, isPost, std::move(component), parent)
{
}

CReqTodayOrderST::~CReqTodayOrderST() = default;

void CReqTodayOrderST::ToForm(QtHttpClient::Form* form)
{
    CTradeForm(form, *this).Text("token", token).IntIfPositive("category", category);
}
