#pragma once

#include "CBaseMainWidget.h"
#include "kestwidget_export.h"

#include <QString>

class CWebConnct;
class CWebPageTitle;
class CWebView;
class QVBoxLayout;

// What the live and leaderboard windows share: a frameless frame (title strip 30 px,
// window id 2) with a title bar and a web view whose scripts reach the program through
// the bridge. The page's own title names the window unless it is a bare address.
class KESTWIDGET_EXPORT CWebPageWnd : public CBaseMainWidget
{
    Q_OBJECT

public:
    ~CWebPageWnd() override;

    CWebView* View() const { return m_view; }
    CWebPageTitle* Title() const { return m_title; }
    CWebConnct* Bridge() const { return m_bridge; }

public slots:
    // Loads the page anew with the current token and shows the window.
    virtual void Show() = 0;
    void SltMainWndMaximized();

protected:
    // Makes the title bar and the view, registers the bridge and wires the title bar.
    CWebPageWnd(QWidget* parent, const QString& objectName, const QString& windowTitle, CWebPageTitle* title);

    // Loads the address with the token and shows the window.
    void ShowPage(const QString& address);
    void closeEvent(QCloseEvent* event) override;

    QVBoxLayout* m_layout;
    CWebPageTitle* m_title;
    CWebView* m_view;
    CWebConnct* m_bridge;

private:
    void SltTitleChanged(const QString& title);
};
