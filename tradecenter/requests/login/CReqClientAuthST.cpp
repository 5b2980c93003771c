/*
 * Builds the ST login form, field for field the same as the IB one.
 */
#include "CReqClientAuthST.h"

#include "CTradeForm.h"

// Carries::Password has to stay while ToForm adds a Password field.
CReqClientAuthST::CReqClientAuthST(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                                   CHttpRequest* parent)
    : CTradeRequest(url, isPost, std::move(component), parent, Carries::Password)
{
}

CReqClientAuthST::~CReqClientAuthST() = default;

void CReqClientAuthST::ToForm(QtHttpClient::Form* form)
{
    CTradeForm(form, *this).Text("token", token).Password("password", password);
}
