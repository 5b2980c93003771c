/*
 * Sends the exchange through AddSelected along with the list kEtfExchanges, where the board
 * requests give their number to AddNumber without a list.
 */
#include "CReqChoiceETF.h"

#include "RefDataForm.h"

CReqChoiceETF::CReqChoiceETF(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                             CHttpRequest* parent)
    : CHttpRequest(url, isPost, std::move(component), parent)
{
}

CReqChoiceETF::~CReqChoiceETF() = default;

void CReqChoiceETF::ToForm(QtHttpClient::Form* form)
{
    RefDataForm::AddSelected(form, "exchange", m_nExchange, RefDataForm::kEtfExchanges);
}
