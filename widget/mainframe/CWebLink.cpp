#include "CWebLink.h"

#include "CConfiguredHosts.h"
#include "CLinkPolicy.h"
#include "CMessageBox.h"

#include <QApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QUrl>
#include <QWebEngineView>
#include <QtDebug>

namespace {

// A click that opens nothing is told: in a box of its own, so the caller's window stays
// usable, the address selectable where the user can open it by hand.
void TellNotOpened(const QString& text)
{
    // Over a modal window the box is its child, or that window would block it.
    auto* box = new CMessageBox(text, QStringLiteral("提示"), 0, QApplication::activeModalWidget());
    box->setAttribute(Qt::WA_DeleteOnClose);
    if (auto* content = box->findChild<QLabel*>(QStringLiteral("content")))
        content->setTextInteractionFlags(Qt::TextSelectableByMouse);
    box->show();
}

} // namespace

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
        TellNotOpened(QStringLiteral("该页面暂时无法打开"));
        return false;
    }
    if (!QDesktopServices::openUrl(url)) {
        qWarning().noquote() << who << ": no browser took the page" << CLinkPolicy::ForLog(url);
        TellNotOpened(QStringLiteral("未能打开浏览器，请在浏览器中访问：\n%1").arg(url.toString()));
        return false;
    }
    return true;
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
