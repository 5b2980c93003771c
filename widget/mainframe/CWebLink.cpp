#include "CWebLink.h"

#include <QDesktopServices>
#include <QUrl>
#include <QtDebug>

bool CWebLink::IsWebPage(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty()
           && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

bool CWebLink::OpenInBrowser(const QString& address, const char* who)
{
    const QUrl url(address, QUrl::StrictMode);
    if (!IsWebPage(url)) {
        qWarning().noquote() << who << ": not a web page, nothing opened; scheme"
                             << (url.scheme().isEmpty() ? QStringLiteral("(none)") : url.scheme());
        return false;
    }
    return QDesktopServices::openUrl(url);
}
