/*
 * Sends one back-end call through its own client and turns the outcome into a report. Request
 * fills the form, asks RefusalToSend, then either sends or queues a refusal. The client's answer
 * arrives in SltFinished, and both paths meet in Finish, which fills the linked response object,
 * consults the process-wide check, emits the signals and has the registry remove the request. The
 * m_handled flag lets that happen once and stops a later Request from sending again.
 */
#include "CHttpRequest.h"

#include "CFailureText.h"
#include "CGetKestorInfo.h"
#include "CHardWareInfo.h"
#include "CHttpDataComponent.h"
#include "CHttpResponse.h"
#include "CQtHttpClient.h"
#include "CTradeHttpDelegate.h"
#include "HttpLog.h"
#include "KestMetaTypes.h"

#include <QNetworkReply>
#include <QUrl>

#include <atomic>
#include <cstring>

namespace {

// Atomic because requests may be created in several threads; the ids start at 0 and count up
// across all request types.
std::atomic<long long> g_nextRequestId{0};

// True when the weak pointer was never given an owner (as opposed to one that expired).
template <class T>
bool NeverOwned(const std::weak_ptr<T>& pointer)
{
    // Calling expired() would be true in both cases. Comparing owners tells them apart: a pointer
    // that was never set is equivalent to an empty one, while an expired one still refers to its
    // old control block.
    const std::weak_ptr<T> empty;
    return !pointer.owner_before(empty) && !empty.owner_before(pointer);
}

} // namespace

// The header values are copied here, so a device id found later does not reach a request that
// already exists. The registry is held weakly: the request must not keep it alive.
CHttpRequest::CHttpRequest(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                           QObject* parent)
    : QObject(parent)
    , m_version(CGetKestorInfo::GetInstance()->Getm_version())
    , m_agent("pc_client")
    , m_language("zh-CN")
    , m_deviceId(CHardWareInfo::GetUUID())
    , m_url(url)
    , m_isPost(isPost)
    , m_client(new CQtHttpClient)
    , m_component(std::move(component))
    , m_reqId(g_nextRequestId.fetch_add(1))
{
    KestMetaTypes::Register();
}

CHttpRequest::~CHttpRequest()
{
    // The client was created without a parent, so no QObject tree would delete it.
    delete m_client;
}

long long CHttpRequest::Request()
{
    if (m_handled) {
        qCWarning(lcKestHttp) << "request" << m_reqId << "was already answered; it is not sent again";
        return m_reqId;
    }
    QtHttpClient::Form form;
    ToForm(&form);
    if (const std::optional<Refusal> refusal = RefusalToSend()) {
        qCWarning(lcKestHttp).noquote() << "request" << m_reqId << "not sent:" << QString::fromStdString(refusal->reason);
        // Queued so that the caller has the request id before any signal arrives. With this as the
        // context object, the call is dropped if the request is destroyed first.
        QMetaObject::invokeMethod(
            this, [this, code = refusal->code] { Finish(code, CFailureText::ForUnsentCall(), 0, nullptr); },
            Qt::QueuedConnection);
        return m_reqId;
    }
    const QtHttpClient::Headers headers{
        {"Version", m_version},
        {"Agent", m_agent},
        {"Accept-Language", m_language},
        {"Device-Id", m_deviceId},
    };

    // Without the unique connection, a second Request before the answer would connect the slot
    // twice.
    connect(m_client, &CQtHttpClient::SigFinished, this, &CHttpRequest::SltFinished, Qt::UniqueConnection);
    if (m_isPost)
        m_client->Post(m_url, form, headers);
    else
        m_client->Get(m_url, form, headers);
    qCDebug(lcKestHttp).noquote() << "request" << m_reqId << (m_isPost ? "POST" : "GET")
                                  << KestHttpLog::RedactedUrl(QUrl(QString::fromStdString(m_url)));
    return m_reqId;
}

long long CHttpRequest::GetReqID() const
{
    return m_reqId;
}

long long CHttpRequest::AnsweredReqID(const QObject* sender, long long latest)
{
    const auto* request = qobject_cast<const CHttpRequest*>(sender);
    // The cast gives null for a null sender as well as for an object of another class, and both
    // fall back to latest.
    return request ? request->GetReqID() : latest;
}

void CHttpRequest::RegesterDelegate(CHttpDelegate* delegate)
{
    m_delegates.push_back(delegate);
}

std::optional<CHttpRequest::Refusal> CHttpRequest::RefusalToSend() const
{
    return std::nullopt;
}

void CHttpRequest::SltFinished(const int nErrorCode, const std::string& szErrorMsg, const int64_t length,
                               const char* pBuffer)
{
    // Accepts signals of this request's own client; in a direct call sender() is not that client,
    // so the call is ignored.
    if (sender() != m_client)
        return;
    if (nErrorCode != 0) {
        // The transport's text is for the log; the user reads what it means.
        qCWarning(lcKestHttp).noquote() << "request" << m_reqId << "failed with code" << nErrorCode
                                        << QString::fromStdString(szErrorMsg)
                                        << KestHttpLog::RedactedUrl(QUrl(QString::fromStdString(m_url)));
        Finish(nErrorCode, CFailureText::ForTransfer(nErrorCode), length, pBuffer);
        return;
    }
    Finish(nErrorCode, szErrorMsg, length, pBuffer);
}

void CHttpRequest::Finish(int code, std::string text, int64_t length, const char* pBuffer)
{
    if (m_handled)
        return;
    // Set before anything is emitted, so that a listener that gets back here cannot cause a second
    // report.
    m_handled = true;

    // Held for the whole handling, so that neither goes away under the listeners.
    const std::shared_ptr<CHttpDataComponent> component = m_component.lock();
    const std::shared_ptr<CHttpResponse> response =
        component ? component->FindResponse(this).lock() : std::shared_ptr<CHttpResponse>();

    if (response) {
        if (code != 0) {
            response->Fail(code, text);
        } else {
            // The body text ends at the first NUL byte, as a C string would.
            std::string body;
            // A reply of 5 bytes "ab", NUL, "cd" gives the body "ab". A null buffer or zero length
            // leaves the body empty, which the base Parse rejects as not a JSON object.
            if (pBuffer && length > 0) {
                const auto* nul = static_cast<const char*>(std::memchr(pBuffer, '\0', std::size_t(length)));
                body.assign(pBuffer, nul ? nul : pBuffer + length);
            }
            response->Parse(body, this);
            if (response->m_envelopeInvalid) {
                qCWarning(lcKestHttp).noquote() << "request" << m_reqId << "answered with an unreadable reply:"
                                                << QString::fromStdString(response->message);
                // The transfer itself succeeded with code 0, which listeners would take for a
                // readable reply. Code and text are replaced together, after the technical reason
                // has been logged.
                code = QNetworkReply::UnknownContentError;
                text = CFailureText::ForUnreadableReply();
                response->message = text;
            }
        }
    }

    if (code != 0)
        qCDebug(lcKestHttp).noquote() << "request" << m_reqId << "failed with code" << code;

    // Its registry gone, the request's owner is gone too: nobody is left to answer.
    const bool registryGone = !component && !NeverOwned(m_component);
    // A request built with an empty registry pointer is not caught here: it is still reported, but
    // it is not deleted at the end of this method.
    if (registryGone) {
        qCDebug(lcKestHttp) << "request" << m_reqId << "answered after its registry was gone; not reported";
        deleteLater(); // nobody else owns it
        return;
    }

    // The response is null when the request has no registry or link. A non-zero result holds back
    // both signals, yet the request is still removed below.
    if (CTradeHttpDelegate::GetInstance()->RspCallBack(code, response.get()) == 0) {
        // The response object is already filled at this point. It is shared by all requests with
        // the same response type, so the next such reply overwrites it.
        emit SigReply();
        emit SigResponse(code, text);
    }

    // Deleted from the event loop, after every listener has returned.
    if (component)
        component->RemoveRequest(this);
}
