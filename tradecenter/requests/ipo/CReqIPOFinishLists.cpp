/*
 * Builds the form for the finished offers and exposes the call's id, so the caller can find its
 * own result.
 */
#include "CReqIPOFinishLists.h"

#include "CTradeForm.h"

CReqIPOFinishLists::CReqIPOFinishLists(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                                       CHttpRequest* parent)
    : CTradeRequest(url, isPost, std::move(component), parent)
{
}

CReqIPOFinishLists::~CReqIPOFinishLists() = default;

unsigned int CReqIPOFinishLists::GetReqId()
{
    // GetReqID differs from this method only in letter case.
    return static_cast<unsigned int>(GetReqID());
}

void CReqIPOFinishLists::ToForm(QtHttpClient::Form* form)
{
    CTradeForm(form, *this).Text("token", token).Int("type", type);
}
