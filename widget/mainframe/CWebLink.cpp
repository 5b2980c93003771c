#include "CWebLink.h"

#include "CConfiguredHosts.h"
#include "CLinkPolicy.h"

#include <QDesktopServices>
#include <QUrl>
#include <QWebEngineView>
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

bool CWebLink::IsFirstParty(const QUrl& url, const char* who)
{
    if (CConfiguredHosts::FromConfig().IsFirstParty(url))
        return true;
    qWarning().noquote() << who << ": not a configured first-party address, not opened:" << CLinkPolicy::ForLog(url);
    return false;
}

bool CWebLink::LoadFirstParty(QWebEngineView* view, const QUrl& url, const char* who)
{
    if (url.isEmpty() || !IsFirstParty(url, who)) {
        // A view that never showed a page stays as it is: no page process is started.
        if (!view->url().isEmpty())
            view->setHtml(QString());
        return false;
    }
    view->load(url);
    return true;
}
