/*
 * Builds the form of a risk-warning list request from one numeric exchange, checked against the
 * same kEtfExchanges table that its name ties to ETFs.
 */
#include "CReqRiskStockList.h"

#include "RefDataForm.h"

CReqRiskStockList::CReqRiskStockList(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                                     CHttpRequest* parent)
    : CHttpRequest(url, isPost, std::move(component), parent)
{
}

CReqRiskStockList::~CReqRiskStockList() = default;

void CReqRiskStockList::ToForm(QtHttpClient::Form* form)
{
    RefDataForm::AddSelected(form, "exchange", m_nExchange, RefDataForm::kEtfExchanges);
}
