/*
 * Builds the form of an ST stop-profit/stop-loss order from numbers and ready-made texts.
 */
#include "CReqPlOrderAddST.h"

#include "CTradeForm.h"

CReqPlOrderAddST::CReqPlOrderAddST(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                                   CHttpRequest* parent)
    : CTradeRequest(url, isPost, std::move(component), parent)
{
}

CReqPlOrderAddST::~CReqPlOrderAddST() = default;

void CReqPlOrderAddST::ToForm(QtHttpClient::Form* form)
{
    // All three prices are passed on even when left at 0.0. order_type and bs_flag are strings
    // here, so no table or side mapping checks them as in CReqOrderAddST.
    CTradeForm(form, *this)
        .Text("token", token)
        .Text("tradeToken", tradeToken)
        .Text("exchange", exchange)
        .Text("symbol", symbol)
        .Int("qty", qty)
        .Fixed3("profit_price", profit_price)
        .Fixed3("loss_price", loss_price)
        .Fixed3("stop_limit_price", stop_limit_price)
        .Text("order_type", order_type)
        .Text("bs_flag", bs_flag)
        .Text("duration_type", duration_type)
        .Text("asset_type", asset_type);
}
