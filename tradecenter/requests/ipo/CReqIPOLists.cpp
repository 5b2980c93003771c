/*
 * Builds the form for the open offers; token is its one field, so the request has no filter or
 * paging.
 */
#include "CReqIPOLists.h"

#include "CTradeForm.h"

CReqIPOLists::CReqIPOLists(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                           CHttpRequest* parent)
    : CTradeRequest(url, isPost, std::move(component), parent)
{
}

CReqIPOLists::~CReqIPOLists() = default;

void CReqIPOLists::ToForm(QtHttpClient::Form* form)
{
    CTradeForm(form, *this).Text("token", token);
}
