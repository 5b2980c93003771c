/*
 * Sends the board kind as the single form field "type", taking m_nType as it stands when the form
 * is built.
 */
#include "CReqBoardList.h"

#include "RefDataForm.h"

CReqBoardList::CReqBoardList(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                             CHttpRequest* parent)
    : CHttpRequest(url, isPost, std::move(component), parent)
{
}

CReqBoardList::~CReqBoardList() = default;

void CReqBoardList::ToForm(QtHttpClient::Form* form)
{
    RefDataForm::AddNumber(form, "type", m_nType);
}
