/*
 * Builds the form of a new IB order, with OrderType2Str supplying the text of the order kind.
 * Price goes through Shortest, where CReqOrderAdd uses Fixed3.
 */
#include "CReqOrderAddIB.h"

#include "CTradeForm.h"

#include <iterator>

CReqOrderAddIB::CReqOrderAddIB(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                               CHttpRequest* parent)
    : CTradeRequest(url, isPost, std::move(component), parent)
{
}

CReqOrderAddIB::~CReqOrderAddIB() = default;

void CReqOrderAddIB::ToForm(QtHttpClient::Form* form)
{
    CTradeForm(form, *this)
        .Text("token", token)
        .Text("tradeToken", tradeToken)
        .Text("exchange", exchange)
        .Text("symbol", symbol)
        .Text("order_type", OrderType2Str(order_type))
        .Int("qty", qty)
        .Shortest("price", price)
        .Side("bs_flag", bs_flag, {{0, "B"}, {1, "S"}});
}

std::string CReqOrderAddIB::OrderType2Str(OrderAdd::OrderType type)
{
    // Only the kinds with an IB suffix have a text: HkAuctionLimitIB is 11 and gives "LOO", but
    // HkLimit is 5 and gives an empty one.
    static const char* const kTexts[] = {"", "", "", "MKT", "LMT", "", "", "", "", "MKT", "LMT", "LOO", "", "LMT"};
    const int index = int(type);
    return index >= 0 && index < int(std::size(kTexts)) ? kTexts[index] : "";
}
