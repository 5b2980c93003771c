/*
 * Writes the two tokens of a portfolio query into a form; sending on signal_Request comes from the
 * CPositionRequest base.
 */
#include "CReqPortfolIO.h"

#include "CTradeForm.h"

CReqPortfolIO::CReqPortfolIO(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                             CHttpRequest* parent)
    : CPositionRequest(url, isPost, std::move(component), parent)
{
}

CReqPortfolIO::~CReqPortfolIO() = default;

void CReqPortfolIO::ToForm(QtHttpClient::Form* form)
{
    CTradeForm(form, *this).Text("token", token).Text("tradeToken", tradeToken);
}
