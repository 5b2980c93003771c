/*
 * Starts one Qt request for each usable URL and brings its outcomes together in one finished
 * handler. The time-out and the size cap do not report by themselves: each sets a flag and aborts
 * the reply, and the abort leads to that handler, which weighs flags, HTTP status and network
 * error. Report then queues the result on m_context, so destroying that object drops results still
 * waiting.
 */
#include "VornQtQuoteDataCenterHistoryFetcher.h"

#include "VornQtDataModuleDataBuffer.h"

#include <QMetaEnum>
#include <QMetaObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>
#include <QtDebug>

namespace {

// The URL without its query, for log lines: a query may carry what does not belong in a log.
QString Loggable(const QUrl& url)
{
    return url.toString(QUrl::RemoveQuery | QUrl::RemoveUserInfo | QUrl::RemoveFragment);
}

} // namespace

VornQtQuoteDataCenterHistoryFetcher::VornQtQuoteDataCenterHistoryFetcher(int timeoutMs, qint64 maxReplyBytes)
    : m_timeoutMs(timeoutMs), m_maxReplyBytes(maxReplyBytes), m_context(std::make_unique<QObject>())
{
}

VornQtQuoteDataCenterHistoryFetcher::~VornQtQuoteDataCenterHistoryFetcher()
{
    // Aborting reports `finished` at once; nobody must hear it any more.
    for (QNetworkReply* reply : m_replies) {
        // Disconnecting comes before the abort: the finished handler would otherwise erase from
        // m_replies while this loop walks it.
        reply->disconnect();
        reply->abort();
        delete reply;
    }
    m_replies.clear();
}

void VornQtQuoteDataCenterHistoryFetcher::Report(Done done, Result result)
{
    QMetaObject::invokeMethod(
        m_context.get(), [done = std::move(done), result = std::move(result)] { done(result); },
        Qt::QueuedConnection);
}

void VornQtQuoteDataCenterHistoryFetcher::Fetch(const VornQtDataModuleDataBuffer& request, Done done)
{
    // The request is read only during this call; the handlers below work on their own copies of
    // url and done.
    const QUrl url(QString::fromStdString(request.url), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        Result result;
        result.error = "invalid history URL";
        Report(std::move(done), std::move(result));
        return;
    }
    if (!m_manager)
        m_manager = std::make_unique<QNetworkAccessManager>();

    QNetworkRequest networkRequest(url);
    networkRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply* reply = nullptr;
    if (request.isHttpBody) {
        networkRequest.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
        // The codec hands the body out as a C string: the text and its terminating zero.
        const uint length = request.data ? qstrnlen(request.data, request.length) : 0;
        // Sends the text without its zero: "{}" with length 3 goes out as 2 bytes. Null data gives
        // an empty body.
        reply = m_manager->post(networkRequest, QByteArray(request.data, int(length)));
    } else {
        reply = m_manager->get(networkRequest);
    }
    m_replies.insert(reply);

    struct State
    {
        bool timedOut = false;
        bool tooLarge = false;
    };
    // Shared by the handlers, which outlive this call.
    auto state = std::make_shared<State>();
    if (m_timeoutMs > 0) {
        // Started once and not restarted by progress, so it limits the whole transfer. As a child
        // of the reply it is deleted with it.
        auto* timer = new QTimer(reply);
        timer->setSingleShot(true);
        QObject::connect(timer, &QTimer::timeout, reply, [reply, state] {
            state->timedOut = true;
            reply->abort();
        });
        timer->start(m_timeoutMs);
    }
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [this, reply, state](qint64 received, qint64 total) {
        // Exactly m_maxReplyBytes still passes, and a cap of 0 or less means none. An announced
        // total stops the transfer early; an unknown total is -1, so then the received count
        // decides.
        if (m_maxReplyBytes > 0 && (received > m_maxReplyBytes || total > m_maxReplyBytes) && !state->tooLarge) {
            // Set before abort, which emits finished at once and so reads the flag.
            state->tooLarge = true;
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::finished, m_context.get(), [this, reply, state, url, done] {
        m_replies.erase(reply);
        reply->deleteLater();
        Result result;
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // The flags come first because an aborted reply also carries a network error, which would
        // hide the real reason. Status is 0 when no HTTP answer came. With redirects off, a 302
        // ends as "HTTP status 302"; a 200 that breaks off midway passes the status test and fails
        // on the network error.
        if (state->timedOut) {
            result.status = Result::Status::TimedOut;
            result.error = "no answer in time";
        } else if (state->tooLarge) {
            result.error = "the answer is larger than " + std::to_string(m_maxReplyBytes) + " bytes";
        } else if (status != 0 && (status < 200 || status > 299)) {
            result.error = "HTTP status " + std::to_string(status);
        } else if (reply->error() != QNetworkReply::NoError) {
            // Not errorString: it quotes the whole URL, query and all.
            const char* name = QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(reply->error());
            result.error = std::string("network error ") + (name ? name : std::to_string(int(reply->error())).c_str());
        } else if (status == 0) {
            result.error = "no HTTP answer";
        } else {
            result.status = Result::Status::Ok;
            result.body = reply->readAll();
        }
        if (result.status != Result::Status::Ok)
            qWarning("VornQtQuoteDataCenter: history request to %s: %s", qPrintable(Loggable(url)),
                     result.error.c_str());
        Report(done, std::move(result));
    });
}
