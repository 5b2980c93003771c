/*
 * Builds the form of a margin-list request from the token and the exchange, the latter given as
 * text and not as a numeric selector.
 */
#include "CReqMarginList.h"

#include "RefDataForm.h"

CReqMarginList::CReqMarginList(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                               CHttpRequest* parent)
    : CHttpRequest(url, isPost, std::move(component), parent)
{
}

CReqMarginList::~CReqMarginList() = default;

void CReqMarginList::ToForm(QtHttpClient::Form* form)
{
    RefDataForm::AddText(form, "token", m_strToken);
    RefDataForm::AddText(form, "exchange", m_strExchange);
}
