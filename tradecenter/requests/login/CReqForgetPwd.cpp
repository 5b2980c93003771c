/*
 * Builds the form that sets a new trade password without asking for the old one.
 */
#include "CReqForgetPwd.h"

#include "CTradeForm.h"

CReqForgetPwd::CReqForgetPwd(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                             CHttpRequest* parent)
    : CTradeRequest(url, isPost, std::move(component), parent, Carries::Password)
{
}

CReqForgetPwd::~CReqForgetPwd() = default;

void CReqForgetPwd::ToForm(QtHttpClient::Form* form)
{
    // mobile and region are the same field names that CReqVerify and CReqVerifySms send in the
    // earlier steps.
    CTradeForm(form, *this)
        .Int("type", type)
        .Text("token", token)
        .Text("mobile", mobile)
        .Text("region", region)
        .Password("password", password);
}
