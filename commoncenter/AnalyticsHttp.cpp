/*
 * Performs one HTTP transfer synchronously by running a local event loop that ends on the
 * manager's finished signal or on a single-shot timer, whichever comes first.
 */
#include "AnalyticsHttp.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

namespace AnalyticsHttp {

Answer Exchange(const QNetworkRequest& request, const QByteArray* postBody, int waitMs,
                QPointer<QNetworkReply>* reply)
{
    QNetworkAccessManager manager;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&manager, &QNetworkAccessManager::finished, &loop, &QEventLoop::quit);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);

    QNetworkReply* const started = postBody ? manager.post(request, *postBody) : manager.get(request);
    if (reply)
        *reply = started;
    timer.start(waitMs);
    loop.exec();
    timer.stop();
    QObject::disconnect(&manager, nullptr, &loop, nullptr);
    Answer answer;
    // Without a response the attribute is an invalid variant and becomes 0, which fails the 2xx
    // test below.
    const int httpStatus = started->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // After a timeout the reply can still show NoError and even status 200 from its headers, so
    // isFinished is what rules out a partial body.
    answer.succeeded = started->isFinished() && started->error() == QNetworkReply::NoError && httpStatus >= 200
                       && httpStatus < 300;
    answer.body = started->readAll();
    return answer;
    // The manager takes a transfer that is still running with it.
}

} // namespace AnalyticsHttp
