/*
 * Fills the form of the ST accounts query with token alone; url, isPost, component and parent go
 * straight to CTradeRequest.
 */
#include "CReqAccountsST.h"

#include "CTradeForm.h"

CReqAccountsST::CReqAccountsST(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                               CHttpRequest* parent)
    : CTradeRequest(url, isPost, std::move(component), parent)
{
}

CReqAccountsST::~CReqAccountsST() = default;

void CReqAccountsST::ToForm(QtHttpClient::Form* form)
{
    CTradeForm(form, *this).Text("token", token);
}
