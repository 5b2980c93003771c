/*
 * Builds the form for the SMS step that follows a trade login.
 */
#include "CReqClient2ndAuth.h"

#include "CTradeForm.h"

CReqClient2ndAuth::CReqClient2ndAuth(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                                     CHttpRequest* parent)
    : CTradeRequest(url, isPost, std::move(component), parent)
{
}

CReqClient2ndAuth::~CReqClient2ndAuth() = default;

void CReqClient2ndAuth::ToForm(QtHttpClient::Form* form)
{
    // random_code links this step to its login, so it must come from the same login attempt as
    // sms_code.
    CTradeForm(form, *this)
        .Text("token", token)
        .Text("sms_code", sms_code)
        .Text("random_code", random_code);
}
