/*
 * Builds the form that asks for a picture code.
 */
#include "CReqImageCode.h"

#include "CTradeForm.h"

CReqImageCode::CReqImageCode(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                             CHttpRequest* parent)
    : CTradeRequest(url, isPost, std::move(component), parent)
{
}

CReqImageCode::~CReqImageCode() = default;

void CReqImageCode::ToForm(QtHttpClient::Form* form)
{
    // type and useZh go through Int, which is also the path for their default 0.
    CTradeForm(form, *this)
        .Int("type", type)
        .Text("token", token)
        .Int("useZh", useZh);
}
