/*
 * Builds the trade login form from token and password.
 */
#include "CReqClientAuth.h"

#include "CTradeForm.h"

// Carries::Password marks the request for the base, in step with the Password field below.
CReqClientAuth::CReqClientAuth(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                               CHttpRequest* parent)
    : CTradeRequest(url, isPost, std::move(component), parent, Carries::Password)
{
}

CReqClientAuth::~CReqClientAuth() = default;

void CReqClientAuth::ToForm(QtHttpClient::Form* form)
{
    CTradeForm(form, *this).Text("token", token).Password("password", password);
}
