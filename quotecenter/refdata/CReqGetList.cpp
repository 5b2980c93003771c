/*
 * Builds the form of an instrument-list request: the exchange goes through the kGetListExchanges
 * table, the trade-able state is passed as a number.
 */
#include "CReqGetList.h"

#include "RefDataForm.h"

CReqGetList::CReqGetList(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                         CHttpRequest* parent)
    : CHttpRequest(url, isPost, std::move(component), parent)
{
}

CReqGetList::~CReqGetList() = default;

void CReqGetList::ToForm(QtHttpClient::Form* form)
{
    RefDataForm::AddSelected(form, "exchange", m_eExchange, RefDataForm::kGetListExchanges);
    RefDataForm::AddNumber(form, "trade_able", m_eTradeAble);
}
