/*
 * Builds the form that asks about account opening; token is its one field, so no brokerage is
 * named.
 */
#include "CReqOpenCount.h"

#include "CTradeForm.h"

CReqOpenCount::CReqOpenCount(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                             CHttpRequest* parent)
    : CTradeRequest(url, isPost, std::move(component), parent)
{
}

CReqOpenCount::~CReqOpenCount() = default;

void CReqOpenCount::ToForm(QtHttpClient::Form* form)
{
    CTradeForm(form, *this).Text("token", token);
}
