/*
 * Runs one HTTP transfer at a time and turns its outcome into a signal. Get and Post share Start,
 * which drops any running transfer, builds and checks the address and headers, sends the request
 * and arms the timer. The reply's finished signal leads to SltFinished, whether the transfer ended
 * by itself or the timer aborted it; an unusable address goes through ReportLater instead. m_reply
 * is non-null only while a transfer is under way, and the slots rely on that to ignore stale
 * signals.
 */
#include "CQtHttpClient.h"

#include "HttpLog.h"
#include "KestMetaTypes.h"

#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include <atomic>

namespace {

// Atomic because clients in different threads may read and set the one shared value.
std::atomic<int> g_transferTimeoutMs{15000};

// Qt's error texts quote the whole URL, whose query may carry the token.
std::string ErrorTextWithoutQuery(const QNetworkReply& reply)
{
    QString text = reply.errorString();
    const QUrl url = reply.url();
    if (url.hasQuery() || !url.userInfo().isEmpty()) {
        const QString redacted = KestHttpLog::RedactedUrl(url);
        // The error text may hold the address in any of these spellings, so each one is replaced.
        for (const QString& form : {url.toString(), url.toDisplayString(), QString::fromUtf8(url.toEncoded())})
            text.replace(form, redacted);
    }
    return text.toStdString();
}

bool IsHeaderSafe(const std::string& text)
{
    // The explicit length 3 keeps the null character in the search set; a plain C string would end
    // before it.
    return text.find_first_of(std::string("\r\n\0", 3)) == std::string::npos;
}

} // namespace

CQtHttpClient::CQtHttpClient(QObject* parent)
    : QObject(parent)
    // The manager may still be delivering a reply's signals when the client goes away
    // inside a listener, so it is released from the event loop.
    , m_manager(new QNetworkAccessManager, [](QNetworkAccessManager* manager) { manager->deleteLater(); })
    , m_timer(new QTimer(this))
{
    KestMetaTypes::Register();
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, [this] {
        if (!m_reply)
            return;
        // Set before abort, because abort can emit finished at once and SltFinished reads the flag
        // to choose the time-out code.
        m_timedOut = true;
        m_reply->abort(); // finishes the reply; SltFinished reports the time-out
    });
}

CQtHttpClient::~CQtHttpClient()
{
    DisconnectSlot();
    DeleteReply();
}

void CQtHttpClient::SetTransferTimeout(int msecs)
{
    g_transferTimeoutMs.store(msecs);
}

int CQtHttpClient::TransferTimeout()
{
    return g_transferTimeoutMs.load();
}

bool CQtHttpClient::IsUsableUrl(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
           && !url.host().isEmpty();
}

void CQtHttpClient::Get(const std::string& url, const QtHttpClient::Form& form, const QtHttpClient::Headers& headers)
{
    Start(Method::Get, url, form, headers);
}

void CQtHttpClient::Post(const std::string& url, const QtHttpClient::Form& form, const QtHttpClient::Headers& headers)
{
    Start(Method::Post, url, form, headers);
}

void CQtHttpClient::Start(Method method, const std::string& url, const QtHttpClient::Form& form,
                          const QtHttpClient::Headers& headers)
{
    // Counting first makes a report still queued for an earlier call find a different number and
    // drop itself.
    ++m_transfer;
    m_timer->stop();
    m_timedOut = false;
    if (m_reply) {
        // abort emits finished, so the slots are detached first; otherwise the abandoned transfer
        // would be reported.
        DisconnectSlot();
        m_reply->abort();
        DeleteReply();
    }

    const QByteArray encodedForm = QtHttpClient::EncodeForm(form);
    QByteArray target = QByteArray::fromStdString(url);
    // A query already in the address is extended: "/p?a=1" with form "b=2" becomes "/p?a=1&b=2",
    // while "/p" becomes "/p?b=2".
    if (method == Method::Get && !encodedForm.isEmpty())
        target += (target.contains('?') ? '&' : '?') + encodedForm;
    const QUrl qurl = QUrl::fromEncoded(target, QUrl::TolerantMode);
    if (!IsUsableUrl(qurl)) {
        const std::string message = url.empty() ? "Empty request URL" : "Invalid request URL";
        qCWarning(lcKestHttp).noquote() << QString::fromStdString(message) << KestHttpLog::RedactedUrl(qurl);
        ReportLater(QNetworkReply::ProtocolUnknownError, message);
        return;
    }

    QNetworkRequest request(qurl);
    bool hasContentType = false;
    for (const auto& [name, value] : headers) {
        if (name.empty() || !IsHeaderSafe(name) || !IsHeaderSafe(value)) {
            qCWarning(lcKestHttp) << "header with a line break left out:" << QByteArray::fromStdString(name).left(64);
            continue;
        }
        // Remembers a caller's own Content-Type, in any letter case, so the default below does not
        // overwrite it.
        hasContentType |= QByteArray::fromStdString(name).compare("content-type", Qt::CaseInsensitive) == 0;
        request.setRawHeader(QByteArray::fromStdString(name), QByteArray::fromStdString(value));
    }
    if (method == Method::Post && !hasContentType)
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));

    m_reply = method == Method::Get ? m_manager->get(request) : m_manager->post(request, encodedForm);
    ConnectSlot();
    if (const int timeout = TransferTimeout(); timeout > 0)
        m_timer->start(timeout);
}

void CQtHttpClient::ReportLater(int code, const std::string& message)
{
    const quint64 transfer = m_transfer;
    QMetaObject::invokeMethod(
        this,
        [this, transfer, code, message] {
            // A changed number means a newer call has taken over, and that call makes its own
            // report.
            if (transfer != m_transfer || m_reply)
                return;
            m_body.clear();
            emit SigFinished(code, message, 0, nullptr);
        },
        Qt::QueuedConnection);
}

// The order matters: the body is copied out of the reply before the reply is released, and m_reply
// is null before the signal goes out, so a listener may start the next transfer from inside it.
void CQtHttpClient::SltFinished()
{
    if (!m_reply || sender() != m_reply)
        return;
    m_timer->stop();

    int code = m_reply->error();
    std::string message;
    if (m_timedOut) {
        // The aborted reply carries a cancel error, so the code is replaced to let callers tell a
        // time-out apart.
        code = QNetworkReply::TimeoutError;
        message = "Transfer timed out after " + std::to_string(m_timer->interval()) + " ms";
    } else if (code != QNetworkReply::NoError) {
        message = ErrorTextWithoutQuery(*m_reply);
    }
    if (code == QNetworkReply::NoError)
        m_body = m_reply->readAll();
    else
        m_body.clear();
    DisconnectSlot();
    DeleteReply();

    // Last statement: a listener may destroy this client.
    if (code == QNetworkReply::NoError)
        emit SigFinished(code, message, m_body.size(), m_body.constData());
    else
        emit SigFinished(code, message, 0, nullptr);
}

void CQtHttpClient::SltError(QNetworkReply::NetworkError code)
{
    // Reported once, by SltFinished; only noted here.
    if (m_reply && sender() == m_reply && !m_timedOut)
        qCDebug(lcKestHttp).noquote() << "transfer failed with code" << int(code) << "for"
                                      << KestHttpLog::RedactedUrl(m_reply->url());
}

void CQtHttpClient::ConnectSlot()
{
    connect(m_reply, &QNetworkReply::finished, this, &CQtHttpClient::SltFinished);
    connect(m_reply, &QNetworkReply::errorOccurred, this, &CQtHttpClient::SltError);
    // The time-out counts from the last progress, so a large reply that keeps flowing is not cut.
    auto restartTimer = [this] {
        // An inactive timer means the time-out is off, has fired or was stopped, and progress must
        // not start it.
        if (m_timer->isActive())
            m_timer->start();
    };
    connect(m_reply, &QNetworkReply::downloadProgress, this, restartTimer);
    connect(m_reply, &QNetworkReply::uploadProgress, this, restartTimer);
}

void CQtHttpClient::DisconnectSlot()
{
    if (m_reply)
        disconnect(m_reply, nullptr, this, nullptr);
}

void CQtHttpClient::DeleteReply()
{
    if (m_reply) {
        // This can run inside a slot called by the reply itself, so deletion waits for the event
        // loop.
        m_reply->deleteLater();
        m_reply = nullptr;
    }
}
