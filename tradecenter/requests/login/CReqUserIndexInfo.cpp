/*
 * Builds the form that asks for the state of the ST account, with token as the one thing sent.
 */
#include "CReqUserIndexInfo.h"

#include "CTradeForm.h"

CReqUserIndexInfo::CReqUserIndexInfo(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                                     CHttpRequest* parent)
    : CTradeRequest(url, isPost, std::move(component), parent)
{
}

CReqUserIndexInfo::~CReqUserIndexInfo() = default;

void CReqUserIndexInfo::ToForm(QtHttpClient::Form* form)
{
    CTradeForm(form, *this).Text("token", token);
}
