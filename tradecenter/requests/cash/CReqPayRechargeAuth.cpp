/*
 * Passes token and payCode to the back end as text fields; ToForm does not check the payment code
 * before it is written.
 */
#include "CReqPayRechargeAuth.h"

#include "CTradeForm.h"

CReqPayRechargeAuth::CReqPayRechargeAuth(const std::string& url, bool isPost,
                                         std::weak_ptr<CHttpDataComponent> component, CHttpRequest* parent)
    : CTradeRequest(url, isPost, std::move(component), parent)
{
}

CReqPayRechargeAuth::~CReqPayRechargeAuth() = default;

void CReqPayRechargeAuth::ToForm(QtHttpClient::Form* form)
{
    CTradeForm(form, *this).Text("token", token).Text("payCode", payCode);
}
