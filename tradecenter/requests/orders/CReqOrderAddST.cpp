/*
 * Builds the form of a new ST order. It follows the field order of CReqOrderAdd, adds asset_type
 * at the end, and has its own order kind texts.
 */
#include "CReqOrderAddST.h"

#include "CTradeForm.h"

#include <iterator>

CReqOrderAddST::CReqOrderAddST(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                               CHttpRequest* parent)
    : CTradeRequest(url, isPost, std::move(component), parent)
{
}

CReqOrderAddST::~CReqOrderAddST() = default;

void CReqOrderAddST::ToForm(QtHttpClient::Form* form)
{
    CTradeForm(form, *this)
        .Text("token", token)
        .Text("tradeToken", tradeToken)
        .Text("exchange", exchange)
        .Text("symbol", symbol)
        .Text("order_type", OrderType2Str(order_type))
        .Int("qty", qty)
        .Fixed3("price", price)
        .Side("bs_flag", bs_flag, {{0, "B"}, {1, "S"}})
        .Text("asset_type", asset_type);
}

std::string CReqOrderAddST::OrderType2Str(OrderAdd::OrderType type)
{
    // Several kinds share a text: UsLimit (1) and UsLimitIB (4) both give "Limit". The enhanced
    // and auction kinds 6, 7 and 11 give an empty one.
    static const char* const kTexts[] = {"",      "Limit",  "Market", "Market", "Limit", "Limit", "",
                                         "",      "Market", "Market", "Limit",  "",      "Limit", "Limit"};
    const int index = int(type);
    return index >= 0 && index < int(std::size(kTexts)) ? kTexts[index] : "";
}
