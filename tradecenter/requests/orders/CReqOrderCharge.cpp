/*
 * Writes the data of a planned order into a form so that its charges can be asked; no tradeToken
 * is sent.
 */
#include "CReqOrderCharge.h"

#include "CTradeForm.h"

CReqOrderCharge::CReqOrderCharge(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                                 CHttpRequest* parent)
    : CTradeRequest(url, isPost, std::move(component), parent)
{
}

CReqOrderCharge::~CReqOrderCharge() = default;

unsigned int CReqOrderCharge::GetReqId()
{
    return static_cast<unsigned int>(GetReqID());
}

void CReqOrderCharge::ToForm(QtHttpClient::Form* form)
{
    // Sides are numbered differently from CReqOrderAdd: bs_flag 1 is "B" here but "S" there, so a
    // value must not be copied across.
    CTradeForm(form, *this)
        .Text("token", token)
        .Side("bs_flag", bs_flag, {{1, "B"}, {2, "S"}})
        .Text("symbol", symbol)
        .Text("price", price)
        .Text("qty", qty)
        .Text("exchange", exchange);
}
