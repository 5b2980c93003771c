/*
 * Decides whether a trading call may be sent. Field refusals are collected while the form is
 * filled, whereas the password conditions are worked out anew from the address and the deployment
 * settings each time they are asked for.
 */
#include "CTradeRequest.h"

#include "CDeployCfg.h"
#include "CPasswordTransport.h"

#include <QUrl>

CTradeRequest::CTradeRequest(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                             CHttpRequest* parent, Carries carries)
    : CHttpRequest(url, isPost, std::move(component), parent)
    , m_url(url)
    , m_carries(carries)
{
}

CTradeRequest::~CTradeRequest() = default;

std::optional<CHttpRequest::Refusal> CTradeRequest::PasswordRefusal() const
{
    // Malformed and non-http(s) addresses are the transfer's to report.
    const QUrl url = QUrl::fromEncoded(QByteArray::fromStdString(m_url), QUrl::TolerantMode);
    // An https address passes this test and still needs the prefix below.
    if (url.scheme().compare(QLatin1String("http"), Qt::CaseInsensitive) == 0 && !url.host().isEmpty()
        && !CPasswordTransport::IsLoopbackHost(url.host()))
        return Refusal{kInsecurePasswordUrl,
                       "Refused to send a password over an unencrypted connection: the address must use https"};
    if (CDeployCfg::GetInstance()->GetPasswordPrefix().empty())
        return Refusal{kNoPasswordPrefix,
                       "Refused to send a password: the deployment settings have no password prefix"};
    return std::nullopt;
}

void CTradeRequest::RefuseField(std::string reason)
{
    // Later reasons are dropped, so the text names the first field that failed.
    if (!m_fieldRefusal)
        m_fieldRefusal = Refusal{kInvalidField, std::move(reason)};
}

std::optional<CHttpRequest::Refusal> CTradeRequest::RefusalToSend() const
{
    // The password refusal comes first and hides a field refusal when both apply. A plain call
    // skips the password conditions.
    if (m_carries == Carries::Password) {
        if (std::optional<Refusal> refusal = PasswordRefusal())
            return refusal;
    }
    return m_fieldRefusal;
}
