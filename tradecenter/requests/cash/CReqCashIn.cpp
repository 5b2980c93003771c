/*
 * Builds the form of a deposit notice, where mode decides whether the paying bank is included.
 */
#include "CReqCashIn.h"

#include "CTradeForm.h"

CReqCashIn::CReqCashIn(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                       CHttpRequest* parent)
    : CTradeRequest(url, isPost, std::move(component), parent)
{
}

CReqCashIn::~CReqCashIn() = default;

void CReqCashIn::ToForm(QtHttpClient::Form* form)
{
    // A named object, because the condition on mode splits the chain of fields.
    CTradeForm fields(form, *this);
    fields.Text("token", token).Mapped("ccy", ccy, {{1, "CNY"}, {2, "HKD"}}).Fixed3("amount", amount).Int("mode", mode);
    // For any other mode the two bank fields are left out, even when the caller has set them.
    if (mode == 0)
        fields.Text("bank_name", bank_name).Text("bank_no", bank_no);
    fields.Text("cash_time", cash_time)
        .Text("image_id", image_id)
        .Text("accept_bank", accept_bank)
        .TextIfNotEmpty("remark", remark);
}
