/*
 * Builds the quote main window and steers what it shows and how a trade session starts. The
 * constructor creates the pages, lays out five areas and connects navigation, title bar and global
 * hubs; after that, page steps arrive through SltStepChange, which swaps the centre page and folds
 * the right panel. The trade button enters at showTradeWnd, which picks a branch from the user's
 * account and broker; the Saxo branch runs through asynchronous replies, with m_saxoLoginAsked
 * marking an answer still due. Closing goes through one slot that either hides the windows to the
 * tray or ends the process.
 */
#include "CMainWindow.h"

#include "AccountEstablishStatus.h"
#include "CAppReboot.h"
#include "SetInitialTradePassword.h"
#include "CClickTracking.h"
#include "CCustomService.h"
#include "CGlobalSignal.h"
#include "CGlobalVar.h"
#include "CGetTradeClientToken.h"
#include "CHandicapWindow.h"
#include "CHttpDataComponent.h"
#include "CHttpTradeCenter.h"
#include "CLinkPolicy.h"
#include "CMessageBox.h"
#include "COrderTickWindow.h"
#include "CPCBullListManWnd.h"
#include "CPCLiveWnd.h"
#include "CPageUrl.h"
#include "CPopupWndCenter.h"
#include "CQuoteCenter.h"
#include "CReqCashInfoST.h"
#include "CReqOpenCount.h"
#include "CReqTradeSetting.h"
#include "CReqUserIndexInfo.h"
#include "CRspCashInfoST.h"
#include "CRspOpenCount.h"
#include "CRspUserIndexInfo.h"
#include "CSensorsDataManager.h"
#include "CSerializeDataToJson.h"
#include "CStatusBarWindow.h"
#include "CStockDetailWindow.h"
#include "CStepManager.h"
#include "CTickDetailWindow.h"
#include "CTitleWindow.h"
#include "CToast.h"
#include "NoticeSupport.h"
#include "CStyleConfig.h"
#include "CTradeMainWindow.h"
#include "TradeLoginSupport.h"
#include "CTradeHttpDelegate.h"
#include "CTradeSTCashInLoin.h"
#include "CTradeSTWebLogin.h"
#include "CUrlCfg.h"
#include "CUserMngCenter.h"
#include "KestConfig.h"
#include "NavigateWnd.h"
#include "QtSingleApplication.h"
#include "STAccountPayTips.h"
#include "ShortCutKey.h"
#include "StockPriceWarningRecord.h"
#include "WidgetLog.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopWidget>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>
#include <QUrl>
#include <QtDebug>

#include <cmath>
#include <functional>

#include <cstdlib>

namespace {

// The main window of the process; set by the constructor, cleared by the destructor.
QPointer<CMainWindow> g_mainWindow;

// The pageType of a step whose centre is the tick detail. Step page types are numbered apart from
// EMainCenterLayout: page type 3, for one, also shows the stock detail and has no enumerator
// there.
constexpr int kTickDetailPage = 2;

// The step the constructor starts on and showQuoteWnd goes back to; both must use the same one, so
// it is built in one place.
PageConf FirstStep()
{
    return PageConf{0, 10, 2, 2, 3, 0};
}

void RecordEvent(const char* name)
{
    CSerializeDataToJson data;
    CSensorsDataManager::GetInstance()->AddEvent(name, data);
}

// Qt reports a letter under the same key code with or without Shift, so the one range A to Z
// covers both cases.
bool IsSearchKey(int key)
{
    return (key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z);
}

// The first visible top-level widget of that object name, or null.
QWidget* FindVisibleWindow(const QString& objectName)
{
    // Hidden windows are passed over, so one that was merely hidden does not count as open and
    // RaiseSingleWindow makes a new one.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == objectName && widget->isVisible())
            return widget;
    }
    return nullptr;
}

// Brings the single window of that name forward, or makes one (without parent: it
// deletes itself when closed) when none is open. The window classes bring their own
// Show; a window that has none is shown plainly.
void RaiseSingleWindow(const QString& objectName, const std::function<QWidget*()>& create)
{
    // The lookup goes by object name and nothing here sets it: the window that create returns must
    // name itself objectName, or the next call finds none and opens a second one.
    QWidget* window = FindVisibleWindow(objectName);
    if (!window)
        window = create();
    window->raise();
    // invokeMethod looks the name up at run time and returns false where the class has no
    // invokable Show; that result selects the plain show().
    if (!QMetaObject::invokeMethod(window, "Show"))
        window->show();
}

// Sends a trade-center request of that kind with the current login token; its reply goes
// to the slot.
// The registry's request object is shared and lives on: one connection per slot, or every
// press of the trade button would run the reply's branch once more.
template <class TReq, class Slot>
void SendTradeRequest(CMainWindow* receiver, Slot slot)
{
    TReq& request = CHttpTradeCenter::GetInstance()->m_component->template GetRequest<TReq>();
    // The token is read afresh for each sending, because the shared request object still holds the
    // one from its last use.
    request.token = CUserMngCenter::GetInstance()->GetUserInfoInCurrBroker().token;
    // Qt can recognise a duplicate connection only for a pointer to a member function, so the slot
    // must be one; a lambda would be connected again on each call. The connection outlasts the
    // reply, so the slot also runs for answers to later sendings of the same request object.
    QObject::connect(&request, &CHttpRequest::SigResponse, receiver, slot, Qt::UniqueConnection);
    request.Request();
}

} // namespace

CMainWindow::CMainWindow(QWidget* parent)
    : CMainWindow(parent, Tray::Platform)
{
}

// The order matters: the child widgets exist before reLayout and AddCustomWidget place them, and
// the signals are connected before the first step is taken. The tray argument replaces the
// platform's answer about a notification area unless it is Tray::Platform.
CMainWindow::CMainWindow(QWidget* parent, Tray tray)
    : CBaseMainWidget(parent, QRect(0, 0, 0, 30), 0)
{
    // Registered by name so that signals and slots carrying these types can also work over queued
    // connections, which have to copy the arguments.
    qRegisterMetaType<std::string>("std::string");
    qRegisterMetaType<EMainCenterLayout>("EMainCenterLayout");

    // Has no parent yet; the grid takes it over when reLayout adds it with addLayout.
    m_centerRow = new QHBoxLayout;
    m_titleWnd = new CTitleWindow(this);
    m_quoteListPage = new CQuoteCenter(this);
    m_quoteListPage->setObjectName(QStringLiteral("QuoteListPage"));
    m_naviWnd = new NavigateWnd(this);
    m_statusBar = new CStatusBarWindow(this);
    m_handicapPanel = new CHandicapWindow(this);
    m_stockDetailPage = new CStockDetailWindow(this);
    m_stockDetailPage->hide();
    m_tickDetailPage = new CTickDetailWindow(this, getWidget(QuoteCenter));
    m_tickDetailPage->setObjectName(QStringLiteral("TickDetailPage"));
    m_tickDetailPage->hide();
    m_accountStatus = new AccountEstablishStatus;
    m_shortCutKey = std::make_unique<ShortCutKey>();
    m_warningWnd = new StockPriceWarningRecord(this);
    // Set before the layout and the first step, so that Instance() already answers for code that
    // those set off.
    g_mainWindow = this;

    if (objectName().isEmpty())
        setObjectName(QStringLiteral("CMainWindow"));
    resize(400, 300);
    m_gridLayout = new QGridLayout(this);
    m_gridLayout->setObjectName(QStringLiteral("mainGridLayout"));
    setWindowTitle(QCoreApplication::translate("CMainWindow", "Form"));
    QMetaObject::connectSlotsByName(this);

    setWindowIcon(QIcon(QStringLiteral(":/skin/logo.png")));
    setWindowTitle(QStringLiteral("Kest港美股"));
    resize(1280, 800);

    m_titleWnd->SwitchExpandOrNarrow(false);
    OnShowMaximized();

    reLayout();

    AddCustomWidget(TitleTop, m_titleWnd);
    connect(m_titleWnd, &CTitleWnd::SigMinimized, this, &QWidget::showMinimized);
    connect(m_titleWnd, &CTitleWnd::SigMaximized, this, &CMainWindow::SltMainWndMaximized);
    connect(m_titleWnd, &CTitleWnd::SigClose, this, &CMainWindow::onCloseButtonClick);

    m_naviWnd->installEventFilter(this);
    getWidget(NaviLeft)->installEventFilter(this);
    AddCustomWidget(NaviLeft, m_naviWnd);
    connect(m_naviWnd, &NavigateWnd::Nav2Quote, this, &CMainWindow::showQuoteWnd);
    // showTradeWnd also serves Signal_FastTrade. Clearing the flag first keeps a leftover
    // fast-trade request from turning a plain press of the trade button into the fast-trade panel.
    connect(m_naviWnd, &NavigateWnd::Nav2Trade, this, [this] {
        CGlobalSignal::GetInstance()->SetIsFastTradeReq(false);
        showTradeWnd();
    });
    connect(CGlobalSignal::GetInstance(), &CGlobalSignal::Signal_FastTrade, this, &CMainWindow::showTradeWnd);
    connect(m_naviWnd, &NavigateWnd::Nav2Service, this, &CMainWindow::showServiceWnd);
    connect(m_naviWnd, &NavigateWnd::Nav2Warning, this, &CMainWindow::showWarningWnd);
    connect(m_naviWnd, &NavigateWnd::Nav2Live, this, &CMainWindow::showLiveWnd);
    connect(m_naviWnd, &NavigateWnd::Nav2BullListMan, this, &CMainWindow::showBullListManWnd);

    AddCustomWidget(QuoteCenter, m_quoteListPage);
    AddCustomWidget(StatusBottom, m_statusBar);
    AddCustomWidget(HandicapRight, m_handicapPanel);
    connect(m_handicapPanel->OrderTickWindow(), &COrderTickWindow::SigShowTickDetail, this,
            &CMainWindow::SltSwitchMultiFuncCenter);
    connect(m_handicapPanel, &CHandicapWindow::SigWebRefresh, this, [this] {
        if (QWidget* centre = getWidget(QuoteCenter))
            centre->update();
    });

    connect(CGlobalVar::GetInstance(), &CGlobalVar::Signal_Show_Service, this, &CMainWindow::showServiceWnd);
    connect(CStepManager::GetInstance(), &CStepManager::Signal_StepChange, this, &CMainWindow::SltStepChange);
    connect(CTradeHttpDelegate::GetInstance(), &CTradeHttpDelegate::TokenInvalid, this,
            &CMainWindow::SltTokenInvalid);

    // Has to come after the Signal_StepChange connection above; a change signalled earlier would
    // not reach SltStepChange.
    CStepManager::GetInstance()->GoStep(FirstStep());

    // The window filters its own events too: the shortcuts are handled in eventFilter, not in a
    // keyPressEvent override.
    installEventFilter(this);
    m_titleWnd->installEventFilter(this);

    // OnOpenAccountReply fetches the popup back under this id and does nothing when the id is not
    // registered.
    CPopupWndCenter::GetInstance()->Register(AccountEstablishStatus::kPopupId, m_accountStatus);

    const bool trayAvailable = tray == Tray::Platform ? QSystemTrayIcon::isSystemTrayAvailable()
                                                      : tray == Tray::Available;
    // Without this call m_trayIcon stays null, and onCloseButtonClick then quits whatever the exit
    // mode says.
    if (trayAvailable)
        initSystemTray();

    CLayoutDispatchCenter* dispatch = CLayoutDispatchCenter::GetInstance();
    // Set before the connection below, so this initial state does not come back through
    // OnWidgetStateChange.
    dispatch->SetWidgetState(EWidgetType_StockNaviLeft, EVisibleState_Show);
    connect(dispatch, &CLayoutDispatchCenter::Signal_Widget_State_Change, this, &CMainWindow::OnWidgetStateChange);

    RecordEvent("Statistics_open_number");
}

// Deletes the two windows that were made without a parent, which Qt's parent-child cleanup does
// not reach. Both are held by QPointer, so one that is already gone reads as null and is skipped.
CMainWindow::~CMainWindow()
{
    if (m_customService)
        m_customService->deleteLater();
    if (m_accountStatus)
        m_accountStatus->deleteLater();
}

CMainWindow* CMainWindow::Instance()
{
    return g_mainWindow;
}

QSystemTrayIcon* CMainWindow::TrayIcon() const
{
    return m_trayIcon;
}

QList<QWidget*> CMainWindow::HiddenWindows() const
{
    QList<QWidget*> windows;
    for (const QPointer<QWidget>& window : m_hiddenWindows) {
        // An entry turns null when its window is destroyed while hidden; such entries are left out
        // of the result.
        if (window)
            windows.append(window);
    }
    return windows;
}

// Arranges the areas in a grid of three rows and two columns: the title spans the top, the
// navigation covers rows 1 and 2 on the left, and beside it the centre row lies above the status
// bar. m_areaSizes is indexed by area and gives a height for title and status bar, a width for
// navigation and handicap panel. The centre gets no fixed size and takes what is left.
// m_gridLayout and m_centerRow must exist before the call.
void CMainWindow::reLayout()
{
    m_gridLayout->setContentsMargins(0, 0, 0, 0);
    m_gridLayout->setSpacing(0);

    QWidget* title = getWidget(TitleTop);
    title->setObjectName(QStringLiteral("TitleTop"));
    title->setFixedHeight(m_areaSizes[TitleTop]);
    QWidget* navi = getWidget(NaviLeft);
    navi->setObjectName(QStringLiteral("NaviLeft"));
    navi->setFixedWidth(m_areaSizes[NaviLeft]);
    QWidget* center = getWidget(QuoteCenter);
    center->setObjectName(QStringLiteral("QuoteCenter"));
    QWidget* handicap = getWidget(HandicapRight);
    handicap->setObjectName(QStringLiteral("HandicapRight"));
    handicap->setFixedWidth(m_areaSizes[HandicapRight]);
    QWidget* status = getWidget(StatusBottom);
    status->setObjectName(QStringLiteral("StatusBottom"));
    status->setFixedHeight(m_areaSizes[StatusBottom]);

    m_gridLayout->addWidget(title, 0, 0, 1, 2);
    m_gridLayout->addWidget(navi, 1, 0, 2, 1);
    m_centerRow->setContentsMargins(0, 0, 0, 0);
    m_centerRow->setSpacing(0);
    // Centre and handicap panel share a row of their own, so the centre widens into the panel's
    // 330 pixels or whatever width it has once the panel is hidden.
    m_centerRow->addWidget(center);
    m_centerRow->addWidget(handicap);
    m_gridLayout->addLayout(m_centerRow, 1, 1, 1, 1);
    m_gridLayout->addWidget(status, 2, 1, 1, 1);
}

void CMainWindow::initSystemTray()
{
    auto* quitAction = new QAction(QStringLiteral("退出"), this);
    connect(quitAction, &QAction::triggered, this, &CMainWindow::SltClose);
    // setContextMenu does not take ownership of the menu, hence the explicit parent. The menu does
    // not hang on this window, which may be hidden while the menu is in use.
    m_trayMenu = new QMenu(QApplication::desktop());
    m_trayMenu->setObjectName(QStringLiteral("tray_menu"));
    m_trayMenu->addAction(quitAction);

    m_trayIcon = new QSystemTrayIcon(this);
    m_trayIcon->setIcon(QIcon(QStringLiteral(":/skin/logo.ico")));
    m_trayIcon->setToolTip(QStringLiteral("KestPC客户端"));
    m_trayIcon->setContextMenu(m_trayMenu);
    connect(m_trayIcon, &QSystemTrayIcon::activated, this, &CMainWindow::trayIconActivated);
    m_trayIcon->show();

    // The cast gives null when the host runs another application class; then there is no
    // activation signal to connect.
    if (auto* app = qobject_cast<QtSingleApplication*>(QCoreApplication::instance()))
        connect(app, &QtSingleApplication::SigActivateWnd, this, &CMainWindow::showAllWindow);
}

// Does nothing while the current step is already the quote list, so pressing the button again
// leaves the step history alone.
void CMainWindow::showQuoteWnd()
{
    CStepManager* steps = CStepManager::GetInstance();
    if (steps->GetCurStep().pageType == 0)
        return;
    steps->ResetStep();
    steps->GoStep(FirstStep());
    AddCustomWidget(QuoteCenter, m_quoteListPage);
    SetTickDetailShown(false);
}

// Picks the branch in a fixed order. No trade account: ask for the account-opening state. A client
// token and a fast-trade request: straight to the order panel. A broker other than Saxo: test()
// and its login dialog. Saxo: ask for the cash information first, and go on in CashInfoReply.
void CMainWindow::showTradeWnd()
{
    const UserMngReply::STLoginReply user = CUserMngCenter::GetInstance()->GetUserInfoInCurrBroker();
    if (user.trade_account.empty()) {
        SendTradeRequest<CReqOpenCount>(this, &CMainWindow::OnOpenAccountReply);
        return;
    }
    if (!CGetTradeClientToken::GetInstance()->GetTradeClientToken().empty()
        && CGlobalSignal::GetInstance()->IsFastTradeReq()) {
        fastTradeClicked();
        return;
    }
    if (user.broker_type != EmBroker_KestSaxo) {
        test();
        return;
    }
    // The flag is tested first: while an answer is due, findTradeWidget is not run and no window
    // is raised. Otherwise it brings any open trade window forward, and the request goes out only
    // if there was none.
    if (!m_saxoLoginAsked && !findTradeWidget())
        AskSaxoLoginStep<CReqCashInfoST>(&CMainWindow::CashInfoReply);
}

// The slot passed in must clear m_saxoLoginAsked on every path, as CashInfoReply and slotIndexInfo
// do in their first statement. Otherwise showTradeWnd would ignore a Saxo user's further presses
// of the trade button.
template <class TReq, class Slot>
void CMainWindow::AskSaxoLoginStep(Slot slot)
{
    m_saxoLoginAsked = true;
    SendTradeRequest<TReq>(this, slot);
}

// An empty text is replaced by a general "service unavailable" message for the user, while the log
// line keeps the text as it came.
void CMainWindow::TellEntryFailure(const char* toastName, const char* logPrefix, const QString& text)
{
    qWarning().noquote() << logPrefix << text;
    auto* toast = new CToast(this);
    toast->setObjectName(QLatin1String(toastName));
    toast->SetIcon(CStyleConfig::GetInstance()->IconToastFail());
    toast->SetText(text.isEmpty() ? QStringLiteral("交易服务暂不可用，请稍后再试") : text);
    // The toast takes its final size from the text before PlaceOver positions it.
    toast->adjustSize();
    KestNotice::PlaceOver(toast, this);
    toast->ShowFor(3);
}

void CMainWindow::fastTradeClicked()
{
    CGlobalSignal* hub = CGlobalSignal::GetInstance();
    // The request is used up here, so the next pass through showTradeWnd is not taken for a fast
    // trade. Callers that need the flag, such as SltTradeLogin, read it before this call.
    hub->SetIsFastTradeReq(false);
    CStepManager* steps = CStepManager::GetInstance();
    // Page type 3 shows the same stock-detail widget but does not count as being there: it still
    // moves to a step of type 1. The step comes before the signal, so the page is asked for before
    // the order area is.
    if (steps->GetCurStep().pageType != 1)
        steps->GoStep(PageConf{1, 0, 2, 2, 3, 5});
    emit hub->Signal_FastTradeOrderAdd();
}

// Continues the trade entry once nothing stands before the login: directly for brokers other than
// Saxo, and for Saxo after the cash check or the pay-in windows. It drops the waiting mark, stops
// if a trade window is already open, and otherwise asks for the Saxo user's state, which sets the
// mark again, or opens the login dialog.
void CMainWindow::test()
{
    m_saxoLoginAsked = false;
    if (findTradeWidget())
        return;
    if (CUserMngCenter::GetInstance()->GetUserInfoInCurrBroker().broker_type == EmBroker_KestSaxo)
        AskSaxoLoginStep<CReqUserIndexInfo>(&CMainWindow::slotIndexInfo);
    else
        showTradeLoginWnd();
}

void CMainWindow::showTradeLoginWnd()
{
    // The password dialog hands its outcome on through the second-factor dialogs, so the
    // follow-up rather than the first dialog's signal carries it here.
    QPointer<CMainWindow> self(this);
    // The callback is a plain function object, not a connection that Qt would cut when the window
    // goes, so it checks the QPointer itself.
    TradeLoginSupport::OpenTradeLogin([self](bool islogin) {
        if (self)
            self->SltTradeLogin(islogin);
    });
    reqTradeSetting();
}

void CMainWindow::reqTradeSetting()
{
    // Sent without SendTradeRequest, because no slot of this window waits for the answer.
    auto& request = CHttpTradeCenter::GetInstance()->m_component->GetRequest<CReqTradeSetting>();
    request.token = CUserMngCenter::GetInstance()->GetUserInfoInCurrBroker().token;
    request.Request();
}

void CMainWindow::SltTradeLogin(bool success)
{
    if (!success)
        return;
    CGlobalSignal* hub = CGlobalSignal::GetInstance();
    // The flag has to be read before fastTradeClicked, which clears it.
    if (hub->IsFastTradeReq()) {
        emit hub->Signal_QueryIsTradable();
        fastTradeClicked();
        emit hub->Signal_ReqTradeInfo();
        return;
    }
    TradeLoginSupport::OpenTradeMainWindowLater();
}

void CMainWindow::SltnalInitPwd()
{
    auto* popup = new SetInitialTradePassword(this);
    // Both success signals share this continuation: the flag must be cleared before the login
    // starts, so that the password no longer counts as missing.
    const auto done = [this] {
        CUserMngCenter::GetInstance()->SetNeedInitPwd(false);
        showTradeLoginWnd();
    };
    connect(popup, &SetInitialTradePassword::Signal_Init_IB_PWD_Success, this, done);
    connect(popup, &SetInitialTradePassword::Signal_Init_ST_PWD_Success, this, done);
    popup->show();
}

// Handles the answer to the request sent by test(). With saxo_login "1" and set_trade_pwd "0" the
// first-password popup opens at once; with "1" and "1" the trade login does. With saxo_login "0"
// the web login comes first, and the same choice follows its success.
void CMainWindow::slotIndexInfo(int code, std::string message)
{
    // Cleared before any return, so a failed answer leaves the user free to press the trade button
    // again.
    m_saxoLoginAsked = false;
    const std::shared_ptr<CRspUserIndexInfo> reply =
        CHttpTradeCenter::GetInstance()->m_component->GetResponse<CRspUserIndexInfo>().lock();
    if (code != 0 || !reply || !reply->Accepted()) {
        // With code 0 the request itself went through, so a refusal is explained by the reply's
        // own message; in the other cases, a missing reply included, the signal's message is used.
        TellEntryFailure("trade_login_error", "-----slotIndexInfo_err=",
                         QString::fromStdString(code == 0 && reply ? reply->message : message));
        return;
    }
    const bool initialPassword = reply->set_trade_pwd == "0";
    if (reply->saxo_login != "0") {
        if (initialPassword)
            SltnalInitPwd();
        else
            showTradeLoginWnd();
        return;
    }
    auto* web = new CTradeSTWebLogin(nullptr);
    web->setAttribute(Qt::WA_DeleteOnClose);
    // The window loads the address only from a configured first-party host.
    web->loadUrl(QString::fromStdString(reply->saxo_login_url));
    web->setTitleText(QStringLiteral("盛宝账户(%1)").arg(QString::fromStdString(reply->trade_account)));
    web->raise();
    web->show();
    web->activateWindow();
    // The web window deletes itself on closing, so the success handler holds it through a
    // QPointer. It takes initialPassword by value because the reply object is shared and may have
    // changed by then.
    QPointer<CTradeSTWebLogin> guard(web);
    connect(web, &CTradeSTWebLogin::sigWebLoginSuccessed, this, [this, guard, initialPassword] {
        if (guard)
            guard->close();
        if (initialPassword)
            SltnalInitPwd();
        else
            showTradeLoginWnd();
    });
}

QString CMainWindow::OpenAccountUrl()
{
    // Indexed by broker_type, so the order must follow the broker enumeration. The range check
    // below turns any other value into an empty name: 2 gives "KestInteractive", 4 or -1 gives "".
    static const char* const kBrokerNames[] = {"KestHongKong", "KestInternational", "KestInteractive", "KestSaxo"};
    const QString base = CUrlCfg::GetInstance()->GetOpenAccountUrl();
    if (base.isEmpty())
        return {};
    // StrictMode makes a malformed address invalid instead of letting Qt repair it, so the check
    // below rejects it.
    const QUrl page(base + QStringLiteral("/saxo/"), QUrl::StrictMode);
    // The address carries the login token: only over a private link, and never logged
    // with its query.
    if (!page.isValid() || !CLinkPolicy::IsPrivateLink(page)) {
        qWarning().noquote() << "CMainWindow: the account-opening page is not on a private link:"
                             << CLinkPolicy::ForLog(page);
        return {};
    }
    const UserMngReply::STLoginReply user = CUserMngCenter::GetInstance()->GetUserInfoInCurrBroker();
    const int kind = user.broker_type;
    const QString broker = kind >= 0 && kind < 4 ? QLatin1String(kBrokerNames[kind]) : QString();
    const QList<QPair<QString, QString>> items{{QStringLiteral("source"), QStringLiteral("KestPC")},
                                               {QStringLiteral("token"), QString::fromStdString(user.token)},
                                               {QStringLiteral("broker"), broker}};
    return CPageUrl::WithQueryItems(page.toString(), items).toString(QUrl::FullyEncoded);
}

void CMainWindow::OnOpenAccountReply(int code, std::string message)
{
    const std::shared_ptr<CRspOpenCount> reply =
        CHttpTradeCenter::GetInstance()->m_component->GetResponse<CRspOpenCount>().lock();
    // A failed query would otherwise offer the account opening to a user whose state is
    // unknown: the server's text instead.
    if (code != 0 || !reply || !reply->Accepted()) {
        TellEntryFailure("open_account_error", "-----OnOpenAccountReply_err=",
                         QString::fromStdString(code == 0 && reply ? reply->message : message));
        return;
    }
    CPopupWndCenter* center = CPopupWndCenter::GetInstance();
    if (!center->Contains(AccountEstablishStatus::kPopupId))
        return;
    auto* window = qobject_cast<AccountEstablishStatus*>(center->GetWnd(AccountEstablishStatus::kPopupId));
    if (!window)
        return;
    // Maps the record for the recommended broker to the popup's three states: no record or
    // status_num 1 gives 1, status_num 2 gives 2, and any other value gives 3, so 0 and 5 both end
    // as 3.
    int status = 1;
    CRspOpenCount::StOpenAccountInfo record;
    if (reply->GetOpenAccountDetail(reply->GetRecomendBroker(), record) && record.status_num != 1)
        status = record.status_num == 2 ? 2 : 3;
    window->setOpenStatus(status);
    window->setOpenUrl(OpenAccountUrl());
    center->ShowWnd(AccountEstablishStatus::kPopupId);
}

// Decides whether a Saxo user sees the pay-in tips. Any has_cash_in other than "0" goes straight
// on to test(); with "0" the tips open, and their login signal leads to test() either directly or,
// on a first login, through the CTradeSTCashInLoin window.
void CMainWindow::CashInfoReply(int code, std::string message)
{
    m_saxoLoginAsked = false;
    const std::shared_ptr<CRspCashInfoST> reply =
        CHttpTradeCenter::GetInstance()->m_component->GetResponse<CRspCashInfoST>().lock();
    if (code != 0 || !reply || !reply->Accepted()) {
        TellEntryFailure("trade_login_error", "-----------CashInfoReply------err:",
                         QString::fromStdString(code == 0 && reply ? reply->message : message));
        return;
    }
    if (reply->has_cash_in != "0") {
        test();
        return;
    }
    // The shared reply object changes with the next answer: keep what the popups need.
    const bool firstLogin = reply->first_login == "1";
    // A zero timer runs the lambda on a later turn of the event loop, after this slot has
    // returned. With this window as context, it is dropped if the window is destroyed first.
    QTimer::singleShot(0, this, [this, notice = reply->notice, rows = reply->info, firstLogin] {
        // The waiting mark is already cleared, so another press can bring a second answer; while a
        // window of this name is open, that answer adds no further popup.
        if (FindVisibleWindow(QStringLiteral("trade_ST_CashIn")))
            return;
        auto* tips = new STAccountPayTips(notice, rows);
        connect(tips, &STAccountPayTips::sigStLogin, this, [this, firstLogin] {
            if (!firstLogin) {
                test();
                return;
            }
            // Read when the user goes on, not when the reply came, so account and email are those
            // of the user current at that moment.
            const UserMngReply::STLoginReply user = CUserMngCenter::GetInstance()->GetUserInfoInCurrBroker();
            auto* steps = new CTradeSTCashInLoin;
            steps->setAttribute(Qt::WA_DeleteOnClose);
            steps->setUserID(QString::fromStdString(user.trade_account));
            steps->setEmail(QString::fromStdString(user.email));
            steps->raise();
            steps->show();
            steps->activateWindow();
            connect(steps, &CTradeSTCashInLoin::sigLoginSt, this, &CMainWindow::test);
        });
        tips->show();
    });
}

// Has a side effect besides its answer: every match is brought forward, since the loop does not
// stop at the first. Qt counts minimized windows as visible, so they are found too, and showNormal
// restores them.
bool CMainWindow::findTradeWidget()
{
    bool found = false;
    for (QWidget* widget : QApplication::allWidgets()) {
        if (!widget->isVisible())
            continue;
        const QString name = widget->objectName();
        // The first-password popup is a step of a trade login too, whichever flow opened it
        // (the Saxo steps here, a trade login's answer without parent).
        if (TradeLoginSupport::IsLoginWindow(name) || qobject_cast<SetInitialTradePassword*>(widget)) {
            widget->raise();
            widget->showNormal();
            widget->activateWindow();
            found = true;
        } else if (name == QLatin1String("trade_main_window")) {
            widget->raise();
            widget->showNormal();
            found = true;
        }
    }
    return found;
}

// Reuses one service window. If it has been deleted in the meantime, the QPointer is null and the
// next call makes a new one.
void CMainWindow::showServiceWnd()
{
    // Made on first use rather than with the window: it holds a web engine view, which
    // the start of the program need not pay for.
    if (!m_customService)
        m_customService = new CCustomService;
    m_customService->ShowService();
    m_customService->activateWindow();
    m_customService->setFocus();
}

void CMainWindow::showWarningWnd()
{
    m_warningWnd->show();
    m_warningWnd->raise();
    m_warningWnd->activateWindow();
}

void CMainWindow::showLiveWnd()
{
    RaiseSingleWindow(QStringLiteral("PCLiveWnd"), [] { return new CPCLiveWnd; });
}

void CMainWindow::showBullListManWnd()
{
    RaiseSingleWindow(QStringLiteral("PCBullListManWnd"), [] { return new CPCBullListManWnd; });
}

void CMainWindow::SltMainWndMaximized()
{
    // The title bar is told the state from before OnShowMaximized; the constructor keeps the same
    // order, passing false for a window not yet maximized.
    m_titleWnd->SwitchExpandOrNarrow(IsMaximized());
    OnShowMaximized();
}

// std::exit does not return to the event loop or unwind the stack, so whatever has to happen at
// quitting must stand before it.
void CMainWindow::SltClose()
{
    qCInfo(lcKestMainFrame) << "SltClose start";
    RecordEvent("leave_UserID");
    CSensorsDataManager::GetInstance()->setquitflag();
    std::exit(0);
}

// Swaps the centre page directly, without taking a page step: CStepManager is not told here,
// unlike in showQuoteWnd.
void CMainWindow::SltSwitchMultiFuncCenter(EMainCenterLayout layout)
{
    switch (layout) {
    case MainCenter_QuoteList:
        AddCustomWidget(QuoteCenter, m_quoteListPage);
        break;
    case MainCenter_StockDetail:
        AddCustomWidget(QuoteCenter, m_stockDetailPage);
        break;
    case MainCenter_TickDetail:
        AddCustomWidget(QuoteCenter, m_tickDetailPage);
        break;
    }
    SetTickDetailShown(layout == MainCenter_TickDetail);
}

void CMainWindow::HideOrShowRight(bool show)
{
    if (show)
        ShowWidget(HandicapRight);
    else
        HideWidget(HandicapRight);
    CClickTracking::GetInstance()->SendContractClick(
        {{QStringLiteral("click_module"), show ? QStringLiteral("盘口展开") : QStringLiteral("盘口隐藏")}});
}

void CMainWindow::HideOrShowNav(bool show)
{
    m_stockDetailPage->HideOrShowNav(show);
}

void CMainWindow::HideOrShowNewsBoard(bool show)
{
    // The news area may have no widget, in which case there is nothing to show or hide.
    if (QWidget* board = m_stockDetailPage->getWidget(StockDetailWindow::NewsRightBottom))
        board->setVisible(show);
}

// Turns a page step into the centre page: 0 is the quote list, 1 and 3 the stock detail, 2 the
// tick detail. It also keeps the handicap panel in step. Going from 1 to 2 hides the panel; going
// from 2 to 3 shows it again through the check at the end, since case 3 itself leaves the panel
// alone.
void CMainWindow::SltStepChange(const PageConf& step)
{
    CStepManager* steps = CStepManager::GetInstance();
    CLayoutDispatchCenter* dispatch = CLayoutDispatchCenter::GetInstance();
    PageConf previous;
    const bool hasPrevious = steps->GetPreStep(previous);

    switch (step.pageType) {
    case 0:
        AddCustomWidget(QuoteCenter, m_quoteListPage);
        SetTickDetailShown(false);
        break;
    case 1:
        // Only on entering page type 1 from elsewhere is the panel opened; a step from 1 to 1,
        // such as to another instrument, leaves a folded panel folded.
        if (!hasPrevious || previous.pageType != 1)
            dispatch->SetWidgetState(EWidgetType_HandicapRight, EVisibleState_Show);
        [[fallthrough]];
    case 3:
        AddCustomWidget(QuoteCenter, m_stockDetailPage);
        SetTickDetailShown(false);
        break;
    case kTickDetailPage:
        AddCustomWidget(QuoteCenter, m_tickDetailPage);
        SetTickDetailShown(true);
        dispatch->SetWidgetState(EWidgetType_HandicapRight, EVisibleState_Hide);
        break;
    default:
        break;
    }
    if (hasPrevious && previous.pageType == kTickDetailPage)
        dispatch->SetWidgetState(EWidgetType_HandicapRight, EVisibleState_Show);
}

void CMainWindow::SltTokenInvalid(std::string message)
{
    CMessageBox box(QString::fromStdString(message), QStringLiteral("提示"), 0);
    box.setWindowIcon(QIcon(QStringLiteral(":/skin/logo.png")));
    box.setWindowTitle(QStringLiteral("提示"));
    // The restart below waits for this call to return, so the user can read the message first.
    box.Show();
    slotRebootApp();
}

void CMainWindow::slotRebootApp()
{
    CAppReboot::Run();
}

void CMainWindow::trayIconActivated(QSystemTrayIcon::ActivationReason reason)
{
    // Trigger is the plain click. The request for the context menu arrives with a reason of its
    // own and is left to the menu set on the icon.
    if (reason == QSystemTrayIcon::Trigger)
        showAllWindow();
}

void CMainWindow::onCloseButtonClick()
{
    // Hiding needs an icon that is really visible, since the user brings the windows back by
    // clicking it; in all other cases closing quits.
    if (m_trayIcon && m_trayIcon->isVisible() && KestConfig::getInstance()->getExitMode() == EXIT_TO_TRAY)
        hideAllWindow();
    else
        SltClose();
}

void CMainWindow::hideAllWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        // Windows that were hidden already are not recorded, so showAllWindow does not bring up
        // ones the user had not opened, such as the price alerts.
        if (widget->isWindow() && !widget->isHidden()) {
            widget->hide();
            m_hiddenWindows.append(widget);
        }
    }
}

void CMainWindow::showAllWindow()
{
    // With nothing hidden to the tray, the call just brings this window forward. Only the
    // minimized flag is removed, so a window that was maximized before being minimized comes back
    // maximized.
    if (m_hiddenWindows.isEmpty()) {
        activateWindow();
        if (isMinimized())
            setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
        return;
    }
    for (const QPointer<QWidget>& window : qAsConst(m_hiddenWindows)) {
        if (window)
            window->show();
    }
    // Emptied so that the next hiding starts a new list and the branch above applies until then.
    m_hiddenWindows.clear();
}

// Returning true ends the event here. The constructor installs this filter on the window, the
// title bar, the navigation bar and its area, so a key pressed in another child arrives once that
// child has left it unhandled.
bool CMainWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Keys the navigation bar leaves unhandled travel up through its area to this window;
    // they stop at the area, so that typing in the bar triggers no shortcut.
    if (watched == getWidget(NaviLeft) && event->type() == QEvent::KeyPress)
        return true;
    if (watched != m_naviWnd && event->type() == QEvent::KeyPress) {
        auto* keyEvent = static_cast<QKeyEvent*>(event);
        const int key = keyEvent->key();
        if (IsSearchKey(key)) {
            // The whole event is passed on, not just the key code, so the search box can take the
            // typed character from it.
            m_titleWnd->InputSearchKey(keyEvent);
            return true;
        }
        switch (key) {
        case Qt::Key_Escape:
            ShortCutKey::BackToQuoteList();
            return true;
        case Qt::Key_F1:
            // F1 is used up even when the tick detail is not offered or is already open, so it
            // does not travel on as an unhandled key.
            if (IsTickDetailAllowed() && CStepManager::GetInstance()->GetCurStep().pageType != kTickDetailPage) {
                AddCustomWidget(QuoteCenter, m_tickDetailPage);
                SetTickDetailShown(true);
                ShortCutKey::OpenTickDetail();
            }
            return true;
        case Qt::Key_F5:
            ShortCutKey::SwitchPeriod();
            return true;
        case Qt::Key_F8:
            ShortCutKey::NextPeriod();
            return true;
        default:
            break;
        }
    }
    return CBaseMainWidget::eventFilter(watched, event);
}

// Sends a close request from the system, such as Alt+F4, down the same path as the title bar's
// button. The event is ignored because that path has already hidden the windows or ended the
// process; accepting it would let Qt close the window itself.
void CMainWindow::closeEvent(QCloseEvent* event)
{
    emit m_titleWnd->SigClose();
    event->ignore();
}

void CMainWindow::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Runs before the base class handles the double click, so the title bar gets the state from
    // before it, as in SltMainWndMaximized. A double click on a resize edge does not count.
    if (IsInDragArea(event->pos()) && GetResizeRegion() == ResizeRegion_None)
        m_titleWnd->SwitchExpandOrNarrow(IsMaximized());
    CBaseMainWidget::mouseDoubleClickEvent(event);
}

void CMainWindow::resizeEvent(QResizeEvent* event)
{
    // The base class handles the new size first; the tables are fitted afterwards.
    CBaseMainWidget::resizeEvent(event);
    if (m_tickDetailPage)
        m_tickDetailPage->AdjustTables();
}

bool CMainWindow::IsTickDetailAllowed() const
{
    return m_handicapPanel->IsShowOrderTick();
}

// Goes with each later change of the centre page, so that the tick page is active just while it is
// the one shown.
void CMainWindow::SetTickDetailShown(bool shown)
{
    if (m_tickDetailPage)
        m_tickDetailPage->SetActive(shown);
}

void CMainWindow::OnWidgetStateChange(EWidgetType type, EVisibleState visible)
{
    // Any state other than Hide counts as shown.
    const bool show = visible != EVisibleState_Hide;
    switch (type) {
    case EWidgetType_HandicapRight:
        HideOrShowRight(show);
        break;
    case EWidgetType_StockNaviLeft:
        HideOrShowNav(show);
        break;
    case EWidgetType_NewsBoard:
        HideOrShowNewsBoard(show);
        break;
    }
}
