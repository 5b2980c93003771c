/*
 * Builds the form of an information request: the token as one text, then the whole symbol vector
 * under the single key "symbol".
 */
#include "CReqGetInfo.h"

#include "RefDataForm.h"

CReqGetInfo::CReqGetInfo(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                         CHttpRequest* parent)
    : CHttpRequest(url, isPost, std::move(component), parent)
{
}

CReqGetInfo::~CReqGetInfo() = default;

void CReqGetInfo::ToForm(QtHttpClient::Form* form)
{
    RefDataForm::AddText(form, "token", m_strToken);
    RefDataForm::AddJoined(form, "symbol", m_vecSymbol);
}
