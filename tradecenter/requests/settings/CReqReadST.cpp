/*
 * Writes a mark-as-read call into a form; message_ids is one string passed on whole, not split or
 * checked here.
 */
#include "CReqReadST.h"

#include "CTradeForm.h"

CReqReadST::CReqReadST(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                       CHttpRequest* parent)
    : CTradeRequest(url, isPost, std::move(component), parent)
{
}

CReqReadST::~CReqReadST() = default;

void CReqReadST::ToForm(QtHttpClient::Form* form)
{
    CTradeForm(form, *this).Text("token", token).Text("message_ids", message_ids);
}
