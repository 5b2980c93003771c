/*
 * Fills the form of the available-cash query with token and tradeToken, taken from the fields at
 * the moment ToForm runs.
 */
#include "CReqCashPosition.h"

#include "CTradeForm.h"

CReqCashPosition::CReqCashPosition(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                                   CHttpRequest* parent)
    : CTradeRequest(url, isPost, std::move(component), parent)
{
}

CReqCashPosition::~CReqCashPosition() = default;

void CReqCashPosition::ToForm(QtHttpClient::Form* form)
{
    CTradeForm(form, *this).Text("token", token).Text("tradeToken", tradeToken);
}
