/*
 * Builds the form of the ST bank details query from token alone, with no account selector among
 * the fields.
 */
#include "CReqInfoST.h"

#include "CTradeForm.h"

CReqInfoST::CReqInfoST(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                       CHttpRequest* parent)
    : CTradeRequest(url, isPost, std::move(component), parent)
{
}

CReqInfoST::~CReqInfoST() = default;

void CReqInfoST::ToForm(QtHttpClient::Form* form)
{
    CTradeForm(form, *this).Text("token", token);
}
