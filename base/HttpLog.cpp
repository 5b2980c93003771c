/*
 * Defines the HTTP log category, whose debug messages stay off unless a logging rule enables them,
 * and shortens URLs for it.
 */
#include "HttpLog.h"

#include <QUrl>

Q_LOGGING_CATEGORY(lcKestHttp, "kest.http", QtInfoMsg)

namespace KestHttpLog {

QString RedactedUrl(const QUrl& url)
{
    return url.toString(QUrl::RemoveQuery | QUrl::RemoveUserInfo | QUrl::RemoveFragment);
}

} // namespace KestHttpLog
