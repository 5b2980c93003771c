/*
 * Builds the form that asks for a reset by e-mail; it sends no password, so Carries::Password is
 * absent.
 */
#include "CReqResetPwd.h"

#include "CTradeForm.h"

CReqResetPwd::CReqResetPwd(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                           CHttpRequest* parent)
    : CTradeRequest(url, isPost, std::move(component), parent)
{
}

CReqResetPwd::~CReqResetPwd() = default;

void CReqResetPwd::ToForm(QtHttpClient::Form* form)
{
    CTradeForm(form, *this).Text("token", token);
}
