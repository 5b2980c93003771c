/*
 * Builds the form that turns on Stock Connect trading; token is the one field, with no option to
 * send.
 */
#include "CReqHsgtUpgrade.h"

#include "CTradeForm.h"

CReqHsgtUpgrade::CReqHsgtUpgrade(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                                 CHttpRequest* parent)
    : CTradeRequest(url, isPost, std::move(component), parent)
{
}

CReqHsgtUpgrade::~CReqHsgtUpgrade() = default;

void CReqHsgtUpgrade::ToForm(QtHttpClient::Form* form)
{
    CTradeForm(form, *this).Text("token", token);
}
