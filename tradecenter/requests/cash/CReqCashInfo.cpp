/*
 * Sends token and tradeToken as the whole input of the query; ToForm does not check whether either
 * is empty.
 */
#include "CReqCashInfo.h"

#include "CTradeForm.h"

CReqCashInfo::CReqCashInfo(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                           CHttpRequest* parent)
    : CTradeRequest(url, isPost, std::move(component), parent)
{
}

CReqCashInfo::~CReqCashInfo() = default;

void CReqCashInfo::ToForm(QtHttpClient::Form* form)
{
    CTradeForm(form, *this).Text("token", token).Text("tradeToken", tradeToken);
}
