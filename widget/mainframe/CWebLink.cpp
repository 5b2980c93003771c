#include "CWebLink.h"

#include "CConfiguredHosts.h"
#include "CLinkPolicy.h"

#include <QUrl>
#include <QWebEngineView>
#include <QtDebug>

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
