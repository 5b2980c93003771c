/*
 * Builds the IB history form, with the same fields as CReqHistOrder, and exposes the id that finds
 * the result.
 */
#include "CReqHistoryOrderIB.h"

#include "CTradeForm.h"

CReqHistoryOrderIB::CReqHistoryOrderIB(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                                       CHttpRequest* parent)
    : CTradeRequest(url, isPost, std::move(component), parent)
{
}

CReqHistoryOrderIB::~CReqHistoryOrderIB() = default;

unsigned int CReqHistoryOrderIB::GetReqId()
{
    return static_cast<unsigned int>(GetReqID());
}

void CReqHistoryOrderIB::ToForm(QtHttpClient::Form* form)
{
    // from_trade_date and to_trade_date are not compared or reformatted here, so the caller must
    // supply them ready to send.
    CTradeForm(form, *this)
        .Text("token", token)
        .Text("from_trade_date", from_trade_date)
        .Text("to_trade_date", to_trade_date)
        .IntIfPositive("category", category)
        .IntIfPositive("page", page)
        .IntIfPositive("page_size", page_size);
}
