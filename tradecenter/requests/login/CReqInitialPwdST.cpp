/*
 * Builds the form that sets the first ST trade password, with the same fields as the IB one.
 */
#include "CReqInitialPwdST.h"

#include "CTradeForm.h"

// The password flag belongs with the Password call below.
CReqInitialPwdST::CReqInitialPwdST(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                                   CHttpRequest* parent)
    : CTradeRequest(url, isPost, std::move(component), parent, Carries::Password)
{
}

CReqInitialPwdST::~CReqInitialPwdST() = default;

void CReqInitialPwdST::ToForm(QtHttpClient::Form* form)
{
    CTradeForm(form, *this).Text("token", token).Password("password", password);
}
