/*
 * Uploads the queued analytics events in one blocking call: it empties the queue under its lock,
 * builds a single body, posts it and spins a local event loop until the reply finishes or the
 * timer fires.
 */
#include "UpdateAnalyticsPost.h"

#include "CLinkPolicy.h"
#include "SensorsUploadBody.h"
#include "UpdaterLog.h"
#include "tcglobalvar.h"

#include <QDebug>
#include <QEventLoop>
#include <QMutexLocker>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include <vector>

namespace UpdateAnalyticsPost {

bool SendQueuedNow(tcglobalvar* queue, const QString& url, int waitMs)
{
    std::vector<CSerializeDataToJson> events;
    {
        QMutexLocker lock(&queue->m_mutex);
        events.swap(queue->m_vecEvents);
    }
    const std::string body = SensorsUploadBody::CreateToServerString(events);
    // The events have already left the queue, so a false return keeps nothing for a later call.
    if (body.empty() || url.isEmpty())
        return false;

    QNetworkAccessManager manager;
    QNetworkRequest request{QUrl(url)};
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    // The collector's address may carry a key in its query.
    qCDebug(lcKestUpdater).noquote() << " SensorHttpClient::time_start" << CLinkPolicy::ForLog(QUrl(url));
    QNetworkReply* reply = manager.post(request, QByteArray::fromStdString(body));

    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    timer.start(waitMs);
    // A reply that has already finished might not wake the loop. Excluding user input holds back
    // clicks meanwhile.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    // Still active means the reply ended first. Either way the result is true: posted, not
    // necessarily accepted.
    if (timer.isActive()) {
        timer.stop();
        qCDebug(lcKestUpdater) << "time isActive";
    } else {
        qCDebug(lcKestUpdater) << "time out";
    }
    // The manager takes its reply with it when this scope ends.
    return true;
}

} // namespace UpdateAnalyticsPost
