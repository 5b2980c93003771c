#pragma once

#include "kestplugin_export.h"

#include <QWebEngineView>

class CWebConnct;
class QWebChannel;

// A frameless web view with a transparent page and no context menu. Its page refuses
// redirects that would carry the login token to a host that is not first party.
class KESTPLUGIN_EXPORT CWebView : public QWebEngineView
{
    Q_OBJECT

public:
    explicit CWebView(QWidget* parent = nullptr);
    ~CWebView() override;

    // Publishes the object to the page's scripts as "bridge"; the web channel is
    // made by the first call. The bridge then serves this view's page.
    void RegisterJsCallBack(CWebConnct* bridge);

private:
    QWebChannel* m_channel = nullptr; // child of the view
};
