/*
 * Builds the form of a stock-names request: the token as one text, then all symbols joined into
 * the one "symbol" field.
 */
#include "CReqStockNames.h"

#include "RefDataForm.h"

CReqStockNames::CReqStockNames(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                               CHttpRequest* parent)
    : CHttpRequest(url, isPost, std::move(component), parent)
{
}

CReqStockNames::~CReqStockNames() = default;

void CReqStockNames::ToForm(QtHttpClient::Form* form)
{
    RefDataForm::AddText(form, "token", m_strToken);
    RefDataForm::AddJoined(form, "symbol", m_vecSymbol);
}
