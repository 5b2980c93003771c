/*
 * Builds the form that sets the first IB trade password, so there is no old password field.
 */
#include "CReqInitialPwdIB.h"

#include "CTradeForm.h"

// Carries::Password matches the Password field in ToForm.
CReqInitialPwdIB::CReqInitialPwdIB(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                                   CHttpRequest* parent)
    : CTradeRequest(url, isPost, std::move(component), parent, Carries::Password)
{
}

CReqInitialPwdIB::~CReqInitialPwdIB() = default;

void CReqInitialPwdIB::ToForm(QtHttpClient::Form* form)
{
    CTradeForm(form, *this).Text("token", token).Password("password", password);
}
