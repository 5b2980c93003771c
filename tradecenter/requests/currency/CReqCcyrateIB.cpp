/*
 * Writes the currency pair as the text codes held in from_ccy and to_ccy, without the number
 * mapping that the cash requests use.
 */
#include "CReqCcyrateIB.h"

#include "CTradeForm.h"

CReqCcyrateIB::CReqCcyrateIB(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                             CHttpRequest* parent)
    : CTradeRequest(url, isPost, std::move(component), parent)
{
}

CReqCcyrateIB::~CReqCcyrateIB() = default;

void CReqCcyrateIB::ToForm(QtHttpClient::Form* form)
{
    CTradeForm(form, *this)
        .Text("token", token)
        .Text("from_ccy", from_ccy)
        .Text("to_ccy", to_ccy);
}
