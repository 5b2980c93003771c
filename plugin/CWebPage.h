#pragma once

#include <QWebEnginePage>

// The page of a CWebView. The web engine keeps a request's headers when it follows a
// redirect and gives no way to take them off, so once a navigation has carried the
// login token (a POST to a first-party host), a redirect that would take a navigation
// of this page to any other host is refused, until the main frame navigates anew.
// Which page the token went from is not known to the interceptor, so a navigation
// with the token holds redirects back in every page.
class CWebPage : public QWebEnginePage
{
    Q_OBJECT

public:
    explicit CWebPage(QObject* parent = nullptr);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;

private:
    quint64 m_tokenNavigationsSeen;
};
