/*
 * Both selectors have defaults, so a request can be built without setting either one.
 */
#pragma once

#include "CHttpRequest.h"
#include "GetList.h"
#include "kestquotecenter_export.h"

#include <memory>
#include <string>

// Instrument list of the mainland exchanges, by exchange and trade-able state.
class KESTQUOTECENTER_EXPORT CReqGetList : public CHttpRequest
{
    Q_OBJECT
public:
    CReqGetList(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                CHttpRequest* parent = nullptr);
    ~CReqGetList() override;

    GetList::Exchange m_eExchange = GetList::ALL;
    // -1 is neither of the two named states; CRspGetList reads such a state as both of them.
    GetList::TradeAble m_eTradeAble = GetList::TradeAble(-1);

protected:
    void ToForm(QtHttpClient::Form* form) override;
};
