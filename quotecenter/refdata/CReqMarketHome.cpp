/*
 * Builds the form of a market home page request; the numeric exchange is passed with the
 * kMarketHomeExchanges table, the token as plain text.
 */
#include "CReqMarketHome.h"

#include "RefDataForm.h"

CReqMarketHome::CReqMarketHome(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                               CHttpRequest* parent)
    : CHttpRequest(url, isPost, std::move(component), parent)
{
}

CReqMarketHome::~CReqMarketHome() = default;

void CReqMarketHome::ToForm(QtHttpClient::Form* form)
{
    RefDataForm::AddText(form, "token", m_strToken);
    RefDataForm::AddSelected(form, "exchange", m_nExchange, RefDataForm::kMarketHomeExchanges);
}
