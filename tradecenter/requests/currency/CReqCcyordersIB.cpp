/*
 * Writes token and the date range into the form; both dates start empty and are handed to Text
 * even then, not to TextIfNotEmpty.
 */
#include "CReqCcyordersIB.h"

#include "CTradeForm.h"

CReqCcyordersIB::CReqCcyordersIB(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                                 CHttpRequest* parent)
    : CTradeRequest(url, isPost, std::move(component), parent)
{
}

CReqCcyordersIB::~CReqCcyordersIB() = default;

void CReqCcyordersIB::ToForm(QtHttpClient::Form* form)
{
    CTradeForm(form, *this)
        .Text("token", token)
        .Text("from_date", from_date)
        .Text("to_date", to_date);
}
