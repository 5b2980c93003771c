#pragma once

#include "kestplugin_export.h"

#include "CWebView.h"

// The view of the web login: a page that asks for a new window or tab loads in this
// view instead, and the view says so with sig_UrlChange.
class KESTPLUGIN_EXPORT WebViewSTLogin : public CWebView
{
    Q_OBJECT

public:
    explicit WebViewSTLogin(QWidget* parent = nullptr);

signals:
    void sig_UrlChange();

protected:
    QWebEngineView* createWindow(QWebEnginePage::WebWindowType type) override;
};
