/*
 * Turns a withdrawal application into form fields, with ccy sent as a currency code: the default 2
 * goes out as HKD.
 */
#include "CReqCashOut.h"

#include "CTradeForm.h"

CReqCashOut::CReqCashOut(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                         CHttpRequest* parent)
    : CTradeRequest(url, isPost, std::move(component), parent)
{
}

CReqCashOut::~CReqCashOut() = default;

void CReqCashOut::ToForm(QtHttpClient::Form* form)
{
    // remark is the one field that may be left out; the others are written on every call.
    CTradeForm(form, *this)
        .Text("token", token)
        .Text("tradeToken", tradeToken)
        .Mapped("ccy", ccy, {{1, "CNY"}, {2, "HKD"}})
        .Fixed3("amount", amount)
        .TextIfNotEmpty("remark", remark);
}
