/*
 * Builds the ST password change, which sends token and both passwords but no tradeToken.
 */
#include "CReqChgPwdST.h"

#include "CTradeForm.h"

// Passes Carries::Password to the base because ToForm adds Password fields.
CReqChgPwdST::CReqChgPwdST(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                           CHttpRequest* parent)
    : CTradeRequest(url, isPost, std::move(component), parent, Carries::Password)
{
}

CReqChgPwdST::~CReqChgPwdST() = default;

void CReqChgPwdST::ToForm(QtHttpClient::Form* form)
{
    CTradeForm(form, *this)
        .Text("token", token)
        .Password("old_pwd", old_pwd)
        .Password("new_pwd", new_pwd);
}
