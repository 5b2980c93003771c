/*
 * Writes an exchange as both tokens, the currency pair and qty, which goes through Fixed3 like the
 * amounts of the other requests.
 */
#include "CReqSwapIB.h"

#include "CTradeForm.h"

CReqSwapIB::CReqSwapIB(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                       CHttpRequest* parent)
    : CTradeRequest(url, isPost, std::move(component), parent)
{
}

CReqSwapIB::~CReqSwapIB() = default;

void CReqSwapIB::ToForm(QtHttpClient::Form* form)
{
    CTradeForm(form, *this)
        .Text("token", token)
        .Text("tradeToken", tradeToken)
        .Text("from_ccy", from_ccy)
        .Text("to_ccy", to_ccy)
        .Fixed3("qty", qty);
}
