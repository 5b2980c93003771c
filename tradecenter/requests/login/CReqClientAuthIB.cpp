/*
 * Builds the IB login form, with the same two fields as CReqClientAuth.
 */
#include "CReqClientAuthIB.h"

#include "CTradeForm.h"

// Tells the base that the form holds a password, as ToForm does add one.
CReqClientAuthIB::CReqClientAuthIB(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                                   CHttpRequest* parent)
    : CTradeRequest(url, isPost, std::move(component), parent, Carries::Password)
{
}

CReqClientAuthIB::~CReqClientAuthIB() = default;

void CReqClientAuthIB::ToForm(QtHttpClient::Form* form)
{
    CTradeForm(form, *this).Text("token", token).Password("password", password);
}
