/*
 * Sends only token, so the data of the IB exchange page is requested without a currency, a date or
 * a tradeToken.
 */
#include "CReqCcyexchangesIB.h"

#include "CTradeForm.h"

CReqCcyexchangesIB::CReqCcyexchangesIB(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                                       CHttpRequest* parent)
    : CTradeRequest(url, isPost, std::move(component), parent)
{
}

CReqCcyexchangesIB::~CReqCcyexchangesIB() = default;

void CReqCcyexchangesIB::ToForm(QtHttpClient::Form* form)
{
    CTradeForm(form, *this).Text("token", token);
}
