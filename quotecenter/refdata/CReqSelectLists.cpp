/*
 * Builds the form of a selection-list request, whose one field is the numeric list kind under
 * "type".
 */
#include "CReqSelectLists.h"

#include "RefDataForm.h"

CReqSelectLists::CReqSelectLists(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                                 CHttpRequest* parent)
    : CHttpRequest(url, isPost, std::move(component), parent)
{
}

CReqSelectLists::~CReqSelectLists() = default;

void CReqSelectLists::ToForm(QtHttpClient::Form* form)
{
    RefDataForm::AddNumber(form, "type", m_nType);
}
