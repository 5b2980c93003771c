/*
 * Builds the form that replaces the trade password.
 */
#include "CReqChgPwd.h"

#include "CTradeForm.h"

// Carries::Password goes with the Password fields in ToForm; keep the two in step when fields are
// added or removed.
CReqChgPwd::CReqChgPwd(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                       CHttpRequest* parent)
    : CTradeRequest(url, isPost, std::move(component), parent, Carries::Password)
{
}

CReqChgPwd::~CReqChgPwd() = default;

void CReqChgPwd::ToForm(QtHttpClient::Form* form)
{
    CTradeForm(form, *this)
        .Text("token", token)
        .Text("tradeToken", tradeToken)
        .Password("old_pwd", old_pwd)
        .Password("new_pwd", new_pwd);
}
