/*
 * Builds the form that trades a typed picture code for an SMS code.
 */
#include "CReqVerify.h"

#include "CTradeForm.h"

CReqVerify::CReqVerify(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                       CHttpRequest* parent)
    : CTradeRequest(url, isPost, std::move(component), parent)
{
}

CReqVerify::~CReqVerify() = default;

void CReqVerify::ToForm(QtHttpClient::Form* form)
{
    // The same type, mobile and region fields come back in CReqVerifySms, beside the SMS code.
    CTradeForm(form, *this)
        .Int("type", type)
        .Text("token", token)
        .Text("mobile", mobile)
        .Text("region", region)
        .Text("image_code", image_code);
}
