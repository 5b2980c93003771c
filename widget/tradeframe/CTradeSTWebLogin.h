#pragma once

#include "PopupWnd.h"
#include "WebViewSTLogin.h"
#include "kestwidget_export.h"

#include <QPointer>
#include <QString>

class CWebConnct;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;
class WebUrlRequesInterceptor;

// The web login of the Saxo-backed account, before its trade password: the page gets the
// customer's trade account in a cookie and reports the result over the page bridge. A
// failed login starts the page again; success is told once. Only a first-party address
// is loaded. Closing hides the window.
class KESTWIDGET_EXPORT CTradeSTWebLogin : public PopupWnd
{
    Q_OBJECT

public:
    explicit CTradeSTWebLogin(QWidget* parent);
    ~CTradeSTWebLogin() override;

    void loadUrl(QString url);
    // Title label and window title; an empty text changes neither.
    void setTitleText(QString text);

    WebViewSTLogin* View() const { return m_view; }

signals:
    void sigWebLoginSuccessed();

private slots:
    void slotSendSig(bool result);
    void slotBackLodeUrl();
    void slotBackBtn();

private:
    void SetLoginCookie();

    QVBoxLayout* m_mainLayout = nullptr;
    QHBoxLayout* m_titleLayout = nullptr;
    QLabel* m_title = nullptr;
    QPushButton* m_closeBtn = nullptr;
    QPushButton* m_miniBtn = nullptr;
    QPushButton* m_backBtn = nullptr;
    QPointer<WebViewSTLogin> m_view;
    CWebConnct* m_bridge = nullptr;
    QString m_url;
    WebUrlRequesInterceptor* m_interceptor = nullptr;
};
