/*
 * Fills the form for one page of saved alerts through AlertForm::AddPage, so its paging fields
 * stay the same as those of CReqWarningHistory.
 */
#include "CReqWarningLists.h"

#include "AlertForm.h"

CReqWarningLists::CReqWarningLists(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                                   CHttpRequest* parent)
    : CHttpRequest(url, isPost, std::move(component), parent)
{
}

CReqWarningLists::~CReqWarningLists() = default;

void CReqWarningLists::ToForm(QtHttpClient::Form* form)
{
    AlertForm::AddPage(form, m_strToken, m_nPage, m_nPageSize);
}
