/*
 * Builds the form for one page of applications and exposes the id that finds its result.
 */
#include "CReqIPOOrders.h"

#include "CTradeForm.h"

CReqIPOOrders::CReqIPOOrders(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                             CHttpRequest* parent)
    : CTradeRequest(url, isPost, std::move(component), parent)
{
}

CReqIPOOrders::~CReqIPOOrders() = default;

unsigned int CReqIPOOrders::GetReqId()
{
    return static_cast<unsigned int>(GetReqID());
}

void CReqIPOOrders::ToForm(QtHttpClient::Form* form)
{
    // page and page_size start at 0 and go through IntIfPositive, while type goes through Int.
    CTradeForm(form, *this)
        .Text("token", token)
        .IntIfPositive("page", page)
        .IntIfPositive("page_size", page_size)
        .Int("type", type);
}
