#pragma once

#include "CBaseLayout.h"
#include "CBaseMainWidget.h"
#include "CLayoutDispatchCenter.h"
#include "LayoutTypes.h"
#include "kestwidget_export.h"

#include <QList>
#include <QPointer>
#include <QSystemTrayIcon>

#include <memory>
#include <string>

class AccountEstablishStatus;
class CCustomService;
class CHandicapWindow;
class CQuoteCenter;
class CStatusBarWindow;
class CStockDetailWindow;
class CTickDetailWindow;
class CTitleWindow;
class NavigateWnd;
class QGridLayout;
class QHBoxLayout;
class QMenu;
class ShortCutKey;
class StockPriceWarningRecord;
struct PageConf;

// What the centre area of the quote main window shows.
enum EMainCenterLayout : int {
    MainCenter_QuoteList = 0,
    MainCenter_StockDetail = 1,
    MainCenter_TickDetail = 2,
};

// The quote main window: navigation on the left, title bar on top, the exchangeable
// centre, the handicap panel on the right and the status bar at the bottom. The page
// steps decide what the centre shows; digits and letters typed anywhere go into the
// search box, Esc/F1/F5/F8 move through the page steps. Closing either hides every
// window to the tray (exit mode 1 with a tray) or quits the process.
//
// The host program creates it once the login dialog was accepted, shows it and makes it
// the single-instance application's activation window. The window lives until the
// process ends: quitting and restarting end the process without destroying it.
class KESTWIDGET_EXPORT CMainWindow : public CBaseMainWidget, public CBaseLayout<EMainLayout, 5>
{
    Q_OBJECT

public:
    // Whether the window puts an icon into the notification area: as the platform says,
    // or forced either way (platforms whose answer is wrong, tests).
    enum class Tray { Platform, Available, Unavailable };

    // Builds the window maximized over the available screen area; show() makes it visible.
    explicit CMainWindow(QWidget* parent = nullptr);
    CMainWindow(QWidget* parent, Tray tray);
    ~CMainWindow() override;

    // The main window of the process, or null before one was built.
    static CMainWindow* Instance();

    // The tray icon, or null where there is none.
    QSystemTrayIcon* TrayIcon() const;
    // The windows that hiding to the tray hid, in the order it hid them.
    QList<QWidget*> HiddenWindows() const;

    bool eventFilter(QObject* watched, QEvent* event) override;

public slots:
    void showQuoteWnd();
    void showTradeWnd();
    void showServiceWnd();
    void showWarningWnd();
    void showLiveWnd();
    void showBullListManWnd();
    void SltMainWndMaximized();
    // Ends the process (exit code 0) after the analytics have been flushed.
    void SltClose();
    void SltSwitchMultiFuncCenter(EMainCenterLayout layout);
    void HideOrShowRight(bool show);
    void HideOrShowNav(bool show);
    void HideOrShowNewsBoard(bool show);
    void SltStepChange(const PageConf& step);
    // Shows the server's message modally, then restarts the program.
    void SltTokenInvalid(std::string message);
    // Restarts the program: the new process becomes the single running instance.
    void slotRebootApp();
    void trayIconActivated(QSystemTrayIcon::ActivationReason reason);
    // The account-opening state of a user without a trade account: the status popup
    // (popup id 2) with its step and the account-opening page.
    void OnOpenAccountReply(int code, std::string message);
    // The Saxo cash information: the pay-in tips while nothing was paid in, then the
    // first-login steps where the back end asks for them.
    void CashInfoReply(int code, std::string message);
    // The first trade password; either success clears the need-initial-password flag and
    // goes on to the trade login.
    void SltnalInitPwd();
    // The outcome of a trade login: the fast-trade panel while it was asked for, else a
    // trade main window on the next turn of the event loop.
    void SltTradeLogin(bool success);
    // The Saxo user's state: the web login where still due, then the first trade password
    // or the trade login.
    void slotIndexInfo(int code, std::string message);

    // Close request: hide every window to the tray (exit mode 1 with a visible tray
    // icon), else quit.
    void onCloseButtonClick();
    void hideAllWindow();
    void showAllWindow();

protected:
    void closeEvent(QCloseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    // Whether the handicap panel offers the tick detail for the shown instrument.
    virtual bool IsTickDetailAllowed() const;

private:
    void reLayout() override;
    // Raises every visible trade window (a dialog of a login under way, the first-password
    // popup among them, the trade main window); whether there was one.
    bool findTradeWidget();
    // The trade-login branch of the entry flow.
    void test();
    // Sends the request of a Saxo trade-login step: one login at a time, so a press of the
    // trade button while a step's answer is on its way does nothing.
    template <class TReq, class Slot>
    void AskSaxoLoginStep(Slot slot);
    // The flow stopped at a failed or refused reply: the shown windows stay, the user reads
    // why (the server's text, or the failure in the client's language), the log gets the
    // step and the text.
    void TellEntryFailure(const char* toastName, const char* logPrefix, const QString& text);
    // The stock-detail page (unless already shown) and its fast-trade order area.
    void fastTradeClicked();
    void showTradeLoginWnd();
    // Asks for the user's trade settings; the trade pages read the reply.
    void reqTradeSetting();
    // The account-opening page for the current user, or empty where it cannot go out
    // (no configured address, or not over a private link).
    static QString OpenAccountUrl();
    void initSystemTray();
    void SetTickDetailShown(bool shown);
    void OnWidgetStateChange(EWidgetType type, EVisibleState visible);

    QGridLayout* m_gridLayout = nullptr;
    int m_areaSizes[5] = {58, 30, 0, 330, 30};
    QHBoxLayout* m_centerRow = nullptr;
    CTitleWindow* m_titleWnd = nullptr;
    CQuoteCenter* m_quoteListPage = nullptr;
    NavigateWnd* m_naviWnd = nullptr;
    CStatusBarWindow* m_statusBar = nullptr;
    CHandicapWindow* m_handicapPanel = nullptr;
    CStockDetailWindow* m_stockDetailPage = nullptr;
    QPointer<CCustomService> m_customService; // made on first use: it holds a web view
    QPointer<AccountEstablishStatus> m_accountStatus; // no parent: a window of its own
    CTickDetailWindow* m_tickDetailPage = nullptr;
    StockPriceWarningRecord* m_warningWnd = nullptr; // the price alerts, hidden until asked for
    QSystemTrayIcon* m_trayIcon = nullptr;
    QMenu* m_trayMenu = nullptr;
    QList<QPointer<QWidget>> m_hiddenWindows;
    bool m_saxoLoginAsked = false; // a Saxo trade-login step's answer is on its way
    std::unique_ptr<ShortCutKey> m_shortCutKey;
};
