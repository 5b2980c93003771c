/*
 * Builds the form of a futures-list request from the token and two filter texts, each passed on as
 * the caller left it.
 */
#include "CReqQHList.h"

#include "RefDataForm.h"

CReqQHList::CReqQHList(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                       CHttpRequest* parent)
    : CHttpRequest(url, isPost, std::move(component), parent)
{
}

CReqQHList::~CReqQHList() = default;

void CReqQHList::ToForm(QtHttpClient::Form* form)
{
    RefDataForm::AddText(form, "token", m_strToken);
    RefDataForm::AddText(form, "exchange", m_strExchange);
    RefDataForm::AddText(form, "symbol", m_strSymbol);
}
