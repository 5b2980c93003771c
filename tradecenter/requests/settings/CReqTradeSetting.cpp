/*
 * Writes a settings query into a form; token is its one field, so the request names no account or
 * market.
 */
#include "CReqTradeSetting.h"

#include "CTradeForm.h"

CReqTradeSetting::CReqTradeSetting(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                                   CHttpRequest* parent)
    : CTradeRequest(url, isPost, std::move(component), parent)
{
}

CReqTradeSetting::~CReqTradeSetting() = default;

void CReqTradeSetting::ToForm(QtHttpClient::Form* form)
{
    CTradeForm(form, *this).Text("token", token);
}
