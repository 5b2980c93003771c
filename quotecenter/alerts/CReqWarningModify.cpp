/*
 * Builds the form that saves an alert and decides whether the request may be sent at all. Both
 * steps use AlertForm::kFrequencies, so the check accepts exactly the values the form can select
 * from.
 */
#include "CReqWarningModify.h"

#include "AlertForm.h"
#include "RefDataForm.h"

#include <QNetworkReply>

#include <algorithm>
#include <string>

CReqWarningModify::CReqWarningModify(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                                     CHttpRequest* parent)
    : CHttpRequest(url, isPost, std::move(component), parent)
{
}

CReqWarningModify::~CReqWarningModify() = default;

void CReqWarningModify::ToForm(QtHttpClient::Form* form)
{
    RefDataForm::AddText(form, "token", m_strToken);
    RefDataForm::AddText(form, "exchange", m_strExchange);
    RefDataForm::AddText(form, "symbol", m_strSymbol);
    RefDataForm::AddText(form, "zd", m_strZd);
    RefDataForm::AddText(form, "dd", m_strDd);
    RefDataForm::AddText(form, "zf", m_strZf);
    RefDataForm::AddText(form, "df", m_strDf);
    RefDataForm::AddSelected(form, "frequency", m_nFrequency, AlertForm::kFrequencies);
}

// An empty result raises no objection to sending; a Refusal carries the error code and message for
// the caller.
std::optional<CHttpRequest::Refusal> CReqWarningModify::RefusalToSend() const
{
    const auto& table = AlertForm::kFrequencies;
    // With 1 the second row matches and nothing is refused; 2 or -1 matches no row and falls
    // through to the refusal.
    if (std::any_of(table.begin(), table.end(), [this](const auto& row) { return row.value == m_nFrequency; }))
        return std::nullopt;
    // Saved without one, the alert would fall back to whatever the service assumes.
    return Refusal{QNetworkReply::ProtocolInvalidOperationError,
                   "Alert frequency " + std::to_string(m_nFrequency) + " is neither once (0) nor daily (1)"};
}
