/*
 * Sends no form fields: ToForm is overridden with an empty body, leaving the form untouched.
 */
#include "CReqIndex.h"

CReqIndex::CReqIndex(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                     QObject* parent)
    : CHttpRequest(url, isPost, std::move(component), parent)
{
}

CReqIndex::~CReqIndex() = default;

void CReqIndex::ToForm(QtHttpClient::Form*)
{
}
