#pragma once

#include "CBaseLayout.h"
#include "CBaseMainWidget.h"
#include "GlobalSignalTypes.h"
#include "LayoutTypes.h"
#include "kestwidget_export.h"

#include <QMap>
#include <QPointer>
#include <QString>

#include <string>

class CTradeNavigationWindow;
class CTradeTitleWindow;
class QGridLayout;

// The top-level window of trading, separate from the quote main window: the title bar
// across the top, the trade navigation on the left and the page area in the centre. It
// serves the account kind current at construction and creates every page of that kind's
// menu once, through the page registry (CTradeIocMgr); the navigation then only moves
// pages in and out of the page area. An entry whose page is not registered shows an
// empty placeholder page.
//
// Made without parent after a successful trade login and deleted when closed. The main
// window finds an open one by its object name, "trade_main_window".
class KESTWIDGET_EXPORT CTradeMainWindow : public CBaseMainWidget, public CBaseLayout<ETradeMainLayout, 3>
{
    Q_OBJECT

public:
    explicit CTradeMainWindow(QWidget* parent = nullptr);
    ~CTradeMainWindow() override;

    // The page of an entry, or null when the registry has none for the account kind (or
    // it is gone).
    QWidget* GetSubWidget(ESubMenu page) const;
    // What the page area shows for entries without a page.
    QWidget* Placeholder() const { return m_placeholder; }

signals:
    // Repaints the navigation.
    void SigWebRefresh();

public slots:
    void SltMainWndMaximized();
    // Shows the page in the page area and makes it the current trade step, whose refresh
    // signal has the page fetch its data.
    void SltShowSubWidget(ESubMenu page);
    // An invalid login token closes the window; the quote main window tells the user.
    void SltTokenInvalid(std::string message);

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void initWidgets();
    void reLayout() override;
    void release();
    void checkMarket();
    void showWaringWnd(const QString& text);

    QGridLayout* m_gridLayout = nullptr;
    CTradeTitleWindow* m_titleWnd = nullptr;
    CTradeNavigationWindow* m_naviWnd = nullptr;
    QWidget* m_placeholder = nullptr;
    QMap<int, QPointer<QWidget>> m_pages; // every entry of the menu; null where no page
    ESubMenu m_shownPage = SubMenu_Trade;
    bool m_stepSet = false; // once the window showed a page of its own
};
