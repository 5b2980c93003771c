/*
 * A web view with a black page background that answers each request for a new window with itself.
 */
#include "WebViewSTLogin.h"

#include <QColor>

WebViewSTLogin::WebViewSTLogin(QWidget* parent)
    : CWebView(parent)
{
    page()->setBackgroundColor(QColor(QStringLiteral("#000000")));
}

QWebEngineView* WebViewSTLogin::createWindow(QWebEnginePage::WebWindowType type)
{
    Q_UNUSED(type)
    emit sig_UrlChange();
    return this;
}
