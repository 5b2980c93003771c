#include "AnalyticsHttp.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

namespace AnalyticsHttp {

QByteArray Exchange(const QNetworkRequest& request, const QByteArray* postBody, int waitMs,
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
    return started->readAll();
    // The manager takes a transfer that is still running with it.
}

} // namespace AnalyticsHttp
