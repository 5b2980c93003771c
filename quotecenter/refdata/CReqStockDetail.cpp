/*
 * Builds the form of a stock-detail request from token, symbol and exchange; the last two are also
 * the pair the reply is filed under.
 */
#include "CReqStockDetail.h"

#include "RefDataForm.h"

CReqStockDetail::CReqStockDetail(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                                 CHttpRequest* parent)
    : CHttpRequest(url, isPost, std::move(component), parent)
{
}

CReqStockDetail::~CReqStockDetail() = default;

void CReqStockDetail::ToForm(QtHttpClient::Form* form)
{
    RefDataForm::AddText(form, "token", m_strToken);
    RefDataForm::AddText(form, "symbol", m_strSymbol);
    RefDataForm::AddText(form, "exchange", m_strExchange);
}
