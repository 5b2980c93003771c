/*
 * Builds the form of a market-lists request, whose one field is the token; no market or exchange
 * is passed.
 */
#include "CReqMarketLists.h"

#include "RefDataForm.h"

CReqMarketLists::CReqMarketLists(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                                 CHttpRequest* parent)
    : CHttpRequest(url, isPost, std::move(component), parent)
{
}

CReqMarketLists::~CReqMarketLists() = default;

void CReqMarketLists::ToForm(QtHttpClient::Form* form)
{
    RefDataForm::AddText(form, "token", m_strToken);
}
