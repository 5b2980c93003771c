/*
 * Writes both tokens, the two dates and the direction code into the form. The dates go out as the
 * caller's text, with no check here of their format or order.
 */
#include "CReqCashIO.h"

#include "CTradeForm.h"

CReqCashIO::CReqCashIO(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                       CHttpRequest* parent)
    : CTradeRequest(url, isPost, std::move(component), parent)
{
}

CReqCashIO::~CReqCashIO() = default;

void CReqCashIO::ToForm(QtHttpClient::Form* form)
{
    CTradeForm(form, *this)
        .Text("token", token)
        .Text("tradeToken", tradeToken)
        .Text("from_trade_date", from_trade_date)
        .Text("to_trade_date", to_trade_date)
        .Int("type", type);
}
