#include "CTradeRequest.h"

#include "CDeployCfg.h"
#include "CHttpDataComponent.h"
#include "CHttpResponse.h"
#include "CTradeHttpDelegate.h"
#include "TradeLog.h"

#include <QHostAddress>
#include <QUrl>

namespace {

bool IsLoopbackHost(const QString& host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

// True unless the weak pointer never had an owner (as opposed to one that expired).
bool WasOwned(const std::weak_ptr<CHttpDataComponent>& pointer)
{
    const std::weak_ptr<CHttpDataComponent> empty;
    return pointer.owner_before(empty) || empty.owner_before(pointer);
}

} // namespace

CTradeRequest::CTradeRequest(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                             CHttpRequest* parent, Carries carries)
    : CHttpRequest(url, isPost, component, parent)
    , m_url(url)
    , m_registry(std::move(component))
    , m_carries(carries)
{
}

CTradeRequest::~CTradeRequest() = default;

CTradeRequest::Refusal CTradeRequest::PasswordRefusal() const
{
    // Malformed and non-http(s) addresses are the transfer's to report.
    const QUrl url = QUrl::fromEncoded(QByteArray::fromStdString(m_url), QUrl::TolerantMode);
    if (url.scheme().compare(QLatin1String("http"), Qt::CaseInsensitive) == 0 && !url.host().isEmpty()
        && !IsLoopbackHost(url.host()))
        return {kInsecurePasswordUrl,
                "Refused to send a password over an unencrypted connection: the address must use https"};
    if (CDeployCfg::GetInstance()->GetPasswordPrefix().empty())
        return {kNoPasswordPrefix, "Refused to send a password: the deployment settings have no password prefix"};
    return {};
}

long long CTradeRequest::Request()
{
    if (m_carries == Carries::Password && !m_refused) {
        const Refusal refusal = PasswordRefusal();
        if (!refusal.reason.empty()) {
            m_refused = true;
            qCWarning(lcKestTrade).noquote() << metaObject()->className() << "not sent:"
                                             << QString::fromStdString(refusal.reason);
            // Reported from the event loop, as the transfer reports its own failures.
            QMetaObject::invokeMethod(this, [this, refusal] { ReportRefusal(refusal); }, Qt::QueuedConnection);
        }
    }
    if (m_refused)
        return GetReqID();
    return CHttpRequest::Request();
}

void CTradeRequest::ReportRefusal(const Refusal& refusal)
{
    const std::shared_ptr<CHttpDataComponent> registry = m_registry.lock();
    const std::shared_ptr<CHttpResponse> response =
        registry ? registry->FindResponse(this).lock() : std::shared_ptr<CHttpResponse>();
    if (response) {
        response->status = double(refusal.code);
        response->message = refusal.reason;
    }
    if (CTradeHttpDelegate::GetInstance()->RspCallBack(refusal.code, response.get()) == 0) {
        emit SigReply();
        emit SigResponse(refusal.code, refusal.reason);
    }
    if (registry)
        registry->RemoveRequest(this);
    else if (WasOwned(m_registry))
        deleteLater(); // its registry is gone, and nobody else owns it
}
