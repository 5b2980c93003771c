/*
 * Writes a message list query into a form; token is the sole field, so no paging or filter is sent
 * from here.
 */
#include "CReqMessageListsST.h"

#include "CTradeForm.h"

CReqMessageListsST::CReqMessageListsST(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                                       CHttpRequest* parent)
    : CTradeRequest(url, isPost, std::move(component), parent)
{
}

CReqMessageListsST::~CReqMessageListsST() = default;

void CReqMessageListsST::ToForm(QtHttpClient::Form* form)
{
    CTradeForm(form, *this).Text("token", token);
}
