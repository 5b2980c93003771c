#include "CReqWarningModify.h"

#include "AlertForm.h"
#include "RefDataForm.h"

CReqWarningModify::CReqWarningModify(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                                     CHttpRequest* parent)
    : CHttpRequest(url, isPost, std::move(component), parent)
{
}

CReqWarningModify::~CReqWarningModify() = default;

void CReqWarningModify::ToForm(QtHttpClient::Form* form)
{
    RefDataForm::AddText(form, "token", m_strToken);
    RefDataForm::AddText(form, "exchange", m_strExchange);
    RefDataForm::AddText(form, "symbol", m_strSymbol);
    RefDataForm::AddText(form, "zd", m_strZd);
    RefDataForm::AddText(form, "dd", m_strDd);
    RefDataForm::AddText(form, "zf", m_strZf);
    RefDataForm::AddText(form, "df", m_strDf);
    RefDataForm::AddSelected(form, "frequency", m_nFrequency, AlertForm::kFrequencies);
}
