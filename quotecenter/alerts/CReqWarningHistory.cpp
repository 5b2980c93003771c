/*
 * Fills the form for one page of fired alerts by handing token, page and page size to
 * AlertForm::AddPage, as CReqWarningLists does too.
 */
#include "CReqWarningHistory.h"

#include "AlertForm.h"

CReqWarningHistory::CReqWarningHistory(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                                       CHttpRequest* parent)
    : CHttpRequest(url, isPost, std::move(component), parent)
{
}

CReqWarningHistory::~CReqWarningHistory() = default;

void CReqWarningHistory::ToForm(QtHttpClient::Form* form)
{
    AlertForm::AddPage(form, m_strToken, m_nPage, m_nPageSize);
}
