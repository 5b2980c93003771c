#pragma once

#include <QLoggingCategory>

class QUrl;

// Logging of the HTTP framework. URLs are logged without query or user info, since
// a GET form carries the login token.
Q_DECLARE_LOGGING_CATEGORY(lcKestHttp)

namespace KestHttpLog {
QString RedactedUrl(const QUrl& url);
}
