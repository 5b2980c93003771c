/*
 * Builds the form of a dividends request from two texts, the market and the instrument code, and
 * leaves address, method and transport to CHttpRequest.
 */
#include "CReqDividends.h"

#include "RefDataForm.h"

CReqDividends::CReqDividends(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                             CHttpRequest* parent)
    : CHttpRequest(url, isPost, std::move(component), parent)
{
}

CReqDividends::~CReqDividends() = default;

void CReqDividends::ToForm(QtHttpClient::Form* form)
{
    RefDataForm::AddText(form, "market", m_strMarket);
    RefDataForm::AddText(form, "instrucode", m_strInstruCode);
}
