/*
 * Builds the form of a new order: ToForm turns the numeric order kind into text through
 * OrderType2Str and maps the side to B or S.
 */
#include "CReqOrderAdd.h"

#include "CTradeForm.h"

#include <iterator>

CReqOrderAdd::CReqOrderAdd(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                           CHttpRequest* parent)
    : CTradeRequest(url, isPost, std::move(component), parent)
{
}

CReqOrderAdd::~CReqOrderAdd() = default;

unsigned int CReqOrderAdd::GetReqId()
{
    return static_cast<unsigned int>(GetReqID());
}

void CReqOrderAdd::ToForm(QtHttpClient::Form* form)
{
    CTradeForm(form, *this)
        .Text("token", token)
        .Text("tradeToken", tradeToken)
        .Text("exchange", exchange)
        .Text("symbol", symbol)
        .Text("order_type", OrderType2Str(order_type))
        .Int("qty", qty)
        .Fixed3("price", price)
        .Side("bs_flag", bs_flag, {{0, "B"}, {1, "S"}});
}

std::string CReqOrderAdd::OrderType2Str(OrderAdd::OrderType type)
{
    // Indexed by the OrderType value, so positions must not shift: HkEnhancedLimit is 6 and gives
    // "E", while UsMarketIB is 3 and gives an empty text.
    static const char* const kTexts[] = {"", "PL", "M", "", "", "L", "E", "I", "M", "", "", "", "L", ""};
    const int index = int(type);
    return index >= 0 && index < int(std::size(kTexts)) ? kTexts[index] : "";
}
