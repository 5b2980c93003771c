/*
 * Builds the form for a new-share application from the public members, which the caller fills in
 * before ToForm runs.
 */
#include "CReqIPOAdd.h"

#include "CTradeForm.h"

CReqIPOAdd::CReqIPOAdd(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                       CHttpRequest* parent)
    : CTradeRequest(url, isPost, std::move(component), parent)
{
}

CReqIPOAdd::~CReqIPOAdd() = default;

void CReqIPOAdd::ToForm(QtHttpClient::Form* form)
{
    // loan_ratio is sent as a whole number, so 60 stands for 60 percent.
    CTradeForm(form, *this)
        .Text("token", token)
        .Text("tradeToken", tradeToken)
        .Text("exchange", exchange)
        .Text("symbol", symbol)
        .Int("qty", qty)
        .Int("loan_ratio", loan_ratio);
}
