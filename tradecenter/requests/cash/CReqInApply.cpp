/*
 * Writes a deposit application as token, currency code and amount; unlike the withdrawal in
 * CReqCashOut, it sends neither a tradeToken nor a remark.
 */
#include "CReqInApply.h"

#include "CTradeForm.h"

CReqInApply::CReqInApply(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                         CHttpRequest* parent)
    : CTradeRequest(url, isPost, std::move(component), parent)
{
}

CReqInApply::~CReqInApply() = default;

void CReqInApply::ToForm(QtHttpClient::Form* form)
{
    CTradeForm(form, *this)
        .Text("token", token)
        .Mapped("ccy", ccy, {{1, "CNY"}, {2, "HKD"}})
        .Fixed3("amount", amount);
}
