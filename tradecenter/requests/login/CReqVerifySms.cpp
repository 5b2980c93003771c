/*
 * Builds the form that checks the SMS code of the forgotten-password wizard.
 */
#include "CReqVerifySms.h"

#include "CTradeForm.h"

CReqVerifySms::CReqVerifySms(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                             CHttpRequest* parent)
    : CTradeRequest(url, isPost, std::move(component), parent)
{
}

CReqVerifySms::~CReqVerifySms() = default;

void CReqVerifySms::ToForm(QtHttpClient::Form* form)
{
    // Differs from the CReqVerify form in its last field alone: captcha takes the place of
    // image_code.
    CTradeForm(form, *this)
        .Int("type", type)
        .Text("token", token)
        .Text("mobile", mobile)
        .Text("region", region)
        .Text("captcha", captcha);
}
