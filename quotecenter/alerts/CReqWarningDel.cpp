/*
 * Fills the form of a deletion request from the token and symbol as they stand when ToForm runs,
 * so both must be set before that.
 */
#include "CReqWarningDel.h"

#include "AlertForm.h"
#include "RefDataForm.h"

CReqWarningDel::CReqWarningDel(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                               CHttpRequest* parent)
    : CHttpRequest(url, isPost, std::move(component), parent)
{
}

CReqWarningDel::~CReqWarningDel() = default;

void CReqWarningDel::ToForm(QtHttpClient::Form* form)
{
    RefDataForm::AddText(form, "token", m_strToken);
    RefDataForm::AddText(form, "symbol", m_strSymbol);
}
