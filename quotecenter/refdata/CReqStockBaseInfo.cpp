/*
 * Builds the form of a company-information request from the token and one symbol; unlike the
 * stock-detail request it passes no exchange.
 */
#include "CReqStockBaseInfo.h"

#include "RefDataForm.h"

CReqStockBaseInfo::CReqStockBaseInfo(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                                     CHttpRequest* parent)
    : CHttpRequest(url, isPost, std::move(component), parent)
{
}

CReqStockBaseInfo::~CReqStockBaseInfo() = default;

void CReqStockBaseInfo::ToForm(QtHttpClient::Form* form)
{
    RefDataForm::AddText(form, "token", m_strToken);
    RefDataForm::AddText(form, "symbol", m_strSymbol);
}
