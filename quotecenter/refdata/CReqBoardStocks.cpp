/*
 * Sends two form fields, the board kind and the board's code, both read from the public members
 * when the form is built.
 */
#include "CReqBoardStocks.h"

#include "RefDataForm.h"

CReqBoardStocks::CReqBoardStocks(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                                 CHttpRequest* parent)
    : CHttpRequest(url, isPost, std::move(component), parent)
{
}

CReqBoardStocks::~CReqBoardStocks() = default;

void CReqBoardStocks::ToForm(QtHttpClient::Form* form)
{
    RefDataForm::AddNumber(form, "type", m_nType);
    RefDataForm::AddText(form, "code", m_strCode);
}
