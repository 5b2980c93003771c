#include "WebViewSTLogin.h"

#include <QColor>
#include <QWebEngineProfile>

WebViewSTLogin::WebViewSTLogin(QWidget* parent)
    : WebViewSTLogin(QWebEngineProfile::defaultProfile(), parent)
{
}

WebViewSTLogin::WebViewSTLogin(QWebEngineProfile* profile, QWidget* parent)
    : CWebView(profile, parent)
{
    page()->setBackgroundColor(QColor(QStringLiteral("#000000")));
}

QWebEngineView* WebViewSTLogin::createWindow(QWebEnginePage::WebWindowType type)
{
    Q_UNUSED(type)
    emit sig_UrlChange();
    return this;
}
