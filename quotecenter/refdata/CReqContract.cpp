/*
 * Sends three texts, token, symbol and exchange, as form fields of the same names; the quote
 * center registers this kind as a POST call.
 */
#include "CReqContract.h"

#include "RefDataForm.h"

CReqContract::CReqContract(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                           CHttpRequest* parent)
    : CHttpRequest(url, isPost, std::move(component), parent)
{
}

CReqContract::~CReqContract() = default;

void CReqContract::ToForm(QtHttpClient::Form* form)
{
    RefDataForm::AddText(form, "token", m_strToken);
    RefDataForm::AddText(form, "symbol", m_strSymbol);
    RefDataForm::AddText(form, "exchange", m_strExchange);
}
