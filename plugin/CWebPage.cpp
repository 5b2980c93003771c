/*
 * Decides whether a navigation of the page may go ahead, by comparing the interceptor's shared
 * count of token navigations with the count this page last noted.
 */
#include "CWebPage.h"

#include "CConfiguredHosts.h"
#include "WebUrlRequesInterceptor.h"

#include <QDebug>

// Starting from the current count leaves out token navigations made before this page existed.
CWebPage::CWebPage(QObject* parent)
    : QWebEnginePage(parent)
    , m_tokenNavigationsSeen(WebUrlRequesInterceptor::TokenNavigationCount())
{
}

bool CWebPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame)
{
    if (type == NavigationTypeRedirect) {
        // With 2 noted and a count of 3, a redirect to a foreign host is refused; the next
        // main-frame navigation notes 3 and lifts the hold.
        if (WebUrlRequesInterceptor::TokenNavigationCount() != m_tokenNavigationsSeen
            && !CConfiguredHosts::FromConfig().IsFirstParty(url)) {
            qWarning().noquote() << "CWebView: refused a redirect to" << url.scheme() + QStringLiteral("://") + url.host()
                                 << "after a navigation that carried the login token";
            return false;
        }
        return true;
    }
    // The main frame's new document replaces every frame that may have sent the token.
    if (isMainFrame)
        m_tokenNavigationsSeen = WebUrlRequesInterceptor::TokenNavigationCount();
    return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
}
