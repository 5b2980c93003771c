#pragma once

#include <QByteArray>
#include <QNetworkReply>
#include <QPointer>

class QNetworkRequest;
class QUrl;

// The short, bounded exchanges of the analytics code: a network access manager of
// their own and a local event loop that never waits longer than asked.
namespace AnalyticsHttp {

// What one exchange brought back.
struct Answer
{
    // The reply finished within the wait, without a transfer error and with a 2xx status.
    bool succeeded = false;
    // What arrived by the end of the wait, whatever the status.
    QByteArray body;
};

// GET (postBody null) or POST of the request; runs a local event loop on the calling
// thread until the reply finishes or waitMs pass. A transfer still running at that
// point is aborted. The reply handle is stored in *reply while it exists.
Answer Exchange(const QNetworkRequest& request, const QByteArray* postBody, int waitMs,
                QPointer<QNetworkReply>* reply = nullptr);

} // namespace AnalyticsHttp
