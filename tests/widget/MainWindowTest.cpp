#include "AnalyticsQueueTest.h"
#include "CGlobalVar.h"
#include "CHandicapTabBar.h"
#include "CHandicapWindow.h"
#include "CLayoutDispatchCenter.h"
#include "CMainWindow.h"
#include "CQuoteCenter.h"
#include "CStepManager.h"
#include "CStyleSheet.h"
#include "CTickTableView.h"
#include "CTickWindow.h"
#include "CTitleWindow.h"
#include "COrderTickWindow.h"
#include "FrameTestSupport.h"
#include "KestConfig.h"
#include "MainFrameWidgetsSupport.h"
#include "NavigateWnd.h"
#include "PictureCheck.h"
#include "SearchBox.h"
#include "StockPriceWarningRecord.h"
#include "SwitchUserPopuWnd.h"
#include "tcglobalvar.h"

#include <QApplication>
#include <QJsonObject>
#include <QKeyEvent>
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMutexLocker>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace {

using WidgetTest::WaitUntil;

PageConf Step(int type, int period = 10, int extra = 5)
{
    return PageConf{type, period, 2, 2, 3, extra};
}

// Records the keys that the window's filter let through, and may offer the tick detail
// as the handicap panel will.
class TestMainWindow : public CMainWindow
{
public:
    explicit TestMainWindow(Tray tray = Tray::Unavailable)
        : CMainWindow(nullptr, tray)
    {
    }

    bool tickDetailAllowed = false;
    std::vector<int> keysLetThrough;

protected:
    bool IsTickDetailAllowed() const override { return tickDetailAllowed; }
    void keyPressEvent(QKeyEvent* event) override { keysLetThrough.push_back(event->key()); }
};

// A stand-in for the live window of its own issue: found by its object name only.
class NamedWindow : public QWidget
{
    Q_OBJECT
public:
    int shows = 0;
public slots:
    void Show()
    {
        ++shows;
        show();
    }
};

class MainWindowTest : public WidgetTest::AnalyticsQueueTest
{
protected:
    void SetUp() override
    {
        AnalyticsQueueTest::SetUp();
        CStepManager::GetInstance()->ResetStep();
        CGlobalVar::GetInstance()->SetInstrument(instrument_key(QStringLiteral("HKSE"), QStringLiteral("00700")));
        KestConfig::getInstance()->setExitMode(EXIT_QUIT);
        WidgetTest::TakeAnalyticsEvents();
    }

    void TearDown() override
    {
        KestConfig::getInstance()->setExitMode(EXIT_QUIT);
        CStepManager::GetInstance()->ResetStep();
        AnalyticsQueueTest::TearDown();
    }

    static QStringList EventNames()
    {
        QStringList names;
        for (const QJsonObject& event : WidgetTest::TakeAnalyticsEvents())
            names << event.value(QStringLiteral("event")).toString();
        return names;
    }

    static QWidget* Area(CMainWindow& window, const char* name)
    {
        return window.findChild<QWidget*>(QLatin1String(name));
    }

    static QString CentrePage(CMainWindow& window)
    {
        QWidget* page = window.GetCustomWidget(QuoteCenter);
        return page ? page->objectName() : QString();
    }

    static bool HandicapShown(CMainWindow& window) { return !window.IsWidgetHidden(HandicapRight); }

    static void Press(QObject* target, int key, const QString& text = QString())
    {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(target, &event);
    }

    static QString SearchText(CMainWindow& window)
    {
        auto* box = window.findChild<SearchBox*>();
        return box ? box->text() : QStringLiteral("<no search box>");
    }
};

TEST_F(MainWindowTest, FreshWindowIsMaximizedWithFiveAreasAndTheQuoteList)
{
    TestMainWindow window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    EXPECT_EQ(window.windowTitle(), QStringLiteral("Kest港美股"));
    EXPECT_EQ(window.objectName(), QStringLiteral("CMainWindow"));
    EXPECT_FALSE(window.windowIcon().isNull());
    EXPECT_TRUE(window.IsMaximized());
    // The available area, or as much more as the window's content needs (the offscreen
    // screen is 800 px wide).
    const QRect available = window.screen()->availableGeometry();
    EXPECT_EQ(window.geometry(), QRect(available.topLeft(), available.size().expandedTo(window.minimumSizeHint())));
    EXPECT_EQ(CMainWindow::Instance(), &window);

    // Five areas in the grid: title across the top, navigation down the left, the
    // centre row, the status bar under the centre.
    const QRect all = window.rect();
    QWidget* title = Area(window, "TitleTop");
    QWidget* navi = Area(window, "NaviLeft");
    QWidget* centre = Area(window, "QuoteCenter");
    QWidget* handicap = Area(window, "HandicapRight");
    QWidget* status = Area(window, "StatusBottom");
    ASSERT_TRUE(title && navi && centre && handicap && status);
    EXPECT_EQ(title->geometry(), QRect(0, 0, all.width(), 30));
    EXPECT_EQ(navi->geometry(), QRect(0, 30, 58, all.height() - 30));
    EXPECT_EQ(status->geometry(), QRect(58, all.height() - 30, all.width() - 58, 30));
    EXPECT_EQ(handicap->geometry(), QRect(all.width() - 330, 30, 330, all.height() - 60));
    EXPECT_EQ(centre->geometry(), QRect(58, 30, all.width() - 58 - 330, all.height() - 60));

    EXPECT_EQ(window.GetCustomWidget(TitleTop), window.findChild<CTitleWindow*>());
    EXPECT_EQ(window.GetCustomWidget(NaviLeft), window.findChild<NavigateWnd*>());
    EXPECT_EQ(CentrePage(window), QStringLiteral("QuoteListPage"));
    // The quote lists, made once with the window.
    EXPECT_EQ(window.GetCustomWidget(QuoteCenter), window.findChild<CQuoteCenter*>());
    EXPECT_EQ(window.findChildren<CQuoteCenter*>().size(), 1);
    EXPECT_TRUE(HandicapShown(window));
    EXPECT_EQ(CStepManager::GetInstance()->GetCurStep(), Step(0, 10, 0));
    EXPECT_FALSE(CStepManager::GetInstance()->CanGoBack());
    // The handicap panel records its first tab, then the window its opening.
    EXPECT_EQ(EventNames(), (QStringList{QStringLiteral("Rinformation"), QStringLiteral("Statistics_open_number")}));
    EXPECT_EQ(window.TrayIcon(), nullptr);

    // The maximize button and a double click in the title strip toggle, and the button
    // offers what the next click does.
    // (The main window's own title bar: its child windows have title bars too.)
    auto maxButton = [&] {
        const CTitleWindow* title = window.findChild<CTitleWindow*>();
        return title->findChild<QPushButton*>(QStringLiteral("expandBtn"))
                   ? QStringLiteral("expandBtn")
                   : title->findChild<QPushButton*>(QStringLiteral("narrowBtn")) ? QStringLiteral("narrowBtn")
                                                                                  : QString();
    };
    EXPECT_EQ(maxButton(), QStringLiteral("narrowBtn"));
    emit window.findChild<CTitleWindow*>()->SigMaximized();
    EXPECT_FALSE(window.IsMaximized());
    EXPECT_EQ(maxButton(), QStringLiteral("expandBtn"));
    // A free spot of the title bar: the click goes through the title window up to the
    // main window, as the window system delivers it.
    QPoint free;
    for (int x = 100; x < window.width() - 150 && free.isNull(); ++x) {
        if (window.childAt(x, 15) == window.findChild<CTitleWindow*>())
            free = QPoint(x, 15);
    }
    ASSERT_FALSE(free.isNull());
    WidgetTest::DoubleClick(&window, window.mapToGlobal(free));
    EXPECT_TRUE(window.IsMaximized());
    EXPECT_EQ(maxButton(), QStringLiteral("narrowBtn"));
    WidgetTest::DoubleClick(&window, window.mapToGlobal(QPoint(free.x(), 100)));
    EXPECT_TRUE(window.IsMaximized()) << "below the title strip nothing changes";
}

// Each row enters its steps from the quote list and names the centre page and whether
// the handicap area shows afterwards.
TEST_F(MainWindowTest, PageStepsSwitchTheCentreAndTheHandicapArea)
{
    struct Case
    {
        const char* name;
        std::vector<PageConf> steps;
        bool hideHandicapFirst; // the user hid the handicap before the last step
        const char* page;
        bool handicap;
    };
    const std::vector<Case> cases = {
        {"stock page", {Step(1, 0)}, false, "StockDetailPage", true},
        {"stock page from the list shows a hidden handicap", {Step(1, 0)}, true, "StockDetailPage", true},
        {"stock page after a stock page keeps it hidden", {Step(1, 0), Step(1, 3)}, true, "StockDetailPage", false},
        {"multi-period page", {Step(3, 0)}, false, "StockDetailPage", true},
        {"tick detail hides the handicap", {Step(1, 0), Step(2)}, false, "TickDetailPage", false},
        {"stock page after the tick detail shows it again", {Step(1, 0), Step(2), Step(1, 0)}, false,
         "StockDetailPage", true},
        {"quote list after the tick detail shows it again", {Step(1, 0), Step(2), Step(0)}, false, "QuoteListPage",
         true},
        {"unknown page type changes nothing", {Step(1, 0), Step(7)}, false, "StockDetailPage", true},
    };
    TestMainWindow window;
    window.show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window.showQuoteWnd();
        CStepManager::GetInstance()->ResetStep();
        CStepManager::GetInstance()->GoStep(Step(0));
        CLayoutDispatchCenter::GetInstance()->SetWidgetState(EWidgetType_HandicapRight, EVisibleState_Show);
        for (size_t i = 0; i < c.steps.size(); ++i) {
            if (c.hideHandicapFirst && i + 1 == c.steps.size())
                CLayoutDispatchCenter::GetInstance()->SetWidgetState(EWidgetType_HandicapRight, EVisibleState_Hide);
            CStepManager::GetInstance()->GoStep(c.steps[i]);
        }
        EXPECT_EQ(CentrePage(window), QLatin1String(c.page));
        EXPECT_EQ(HandicapShown(window), c.handicap);
    }
}

TEST_F(MainWindowTest, HidingAndShowingTheHandicapIsRecordedAsAClick)
{
    TestMainWindow window;
    WidgetTest::TakeAnalyticsEvents();
    window.HideOrShowRight(false);
    window.HideOrShowRight(true);
    const std::vector<QJsonObject> events = WidgetTest::TakeAnalyticsEvents();
    ASSERT_EQ(events.size(), 2u);
    QStringList modules;
    for (const QJsonObject& event : events)
        modules << event.value(QStringLiteral("properties")).toObject().value(QStringLiteral("click_module")).toString();
    EXPECT_EQ(modules, (QStringList{QStringLiteral("盘口隐藏"), QStringLiteral("盘口展开")}));
}

TEST_F(MainWindowTest, QuoteButtonStartsAFreshHistoryOnlyAwayFromTheList)
{
    TestMainWindow window;
    CStepManager* steps = CStepManager::GetInstance();
    window.showQuoteWnd();
    EXPECT_FALSE(steps->CanGoBack()) << "on the list nothing changes";

    steps->GoStep(Step(1, 0));
    steps->GoStep(Step(1, 3));
    emit window.findChild<NavigateWnd*>()->Nav2Quote();
    EXPECT_EQ(steps->GetCurStep(), Step(0, 10, 0));
    EXPECT_FALSE(steps->CanGoBack());
    EXPECT_EQ(CentrePage(window), QStringLiteral("QuoteListPage"));
}

// The keys, on the window, on its title window and on the navigation bar: what each
// does to the page steps and the search box, and whether it was consumed.
TEST_F(MainWindowTest, KeyTable)
{
    enum Target { Window, Title, Navigation };
    struct Case
    {
        const char* name;
        Target target;
        PageConf start;
        QString exchange;
        bool tickAllowed;
        int key;
        PageConf after; // the current step afterwards
        bool historyOnlyList; // the history afterwards holds the current step alone
        const char* search;
        bool consumed;
    };
    const QString hk = QStringLiteral("HKSE");
    const std::vector<Case> cases = {
        {"digit to search", Window, Step(0), hk, false, Qt::Key_7, Step(0), false, "7", true},
        {"letter to search from the title", Title, Step(0), hk, false, Qt::Key_A, Step(0), false, "A", true},
        {"Esc on the list does nothing", Window, Step(0), hk, false, Qt::Key_Escape, Step(0), false, "", true},
        {"Esc on a stock page", Window, Step(1, 3), hk, false, Qt::Key_Escape, Step(0, 10, 1), true, "", true},
        {"Esc on the tick detail from the title", Title, Step(2), hk, false, Qt::Key_Escape, Step(0, 10, 1), true,
         "", true},
        {"F1 opens the tick detail", Window, Step(1, 3), hk, true, Qt::Key_F1, Step(2, 10, 5), false, "", true},
        {"F1 not offered by the handicap", Window, Step(1, 3), hk, false, Qt::Key_F1, Step(1, 3), false, "", true},
        {"F1 on the tick detail", Window, Step(2), hk, true, Qt::Key_F1, Step(2), false, "", true},
        {"F5 minute chart to 6", Window, Step(1, 0), hk, false, Qt::Key_F5, Step(1, 6), false, "", true},
        {"F5 period 3 to minute chart", Window, Step(1, 3), hk, false, Qt::Key_F5, Step(1, 0), false, "", true},
        {"F5 off a stock page", Window, Step(0), hk, false, Qt::Key_F5, Step(0), false, "", true},
        {"F8 on the minute chart", Window, Step(1, 0), hk, false, Qt::Key_F8, Step(1, 0), false, "", true},
        {"F8 off a stock page", Window, Step(3, 4), hk, false, Qt::Key_F8, Step(3, 4), false, "", true},
        {"other keys pass", Window, Step(1, 3), hk, false, Qt::Key_F2, Step(1, 3), false, "", false},
        {"letters in the navigation bar", Navigation, Step(0), hk, false, Qt::Key_A, Step(0), false, "", false},
        {"Esc in the navigation bar", Navigation, Step(1, 3), hk, false, Qt::Key_Escape, Step(1, 3), false, "",
         false},
    };
    TestMainWindow window;
    window.show();
    CStepManager* steps = CStepManager::GetInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window.findChild<SearchBox*>()->clear();
        window.keysLetThrough.clear();
        window.tickDetailAllowed = c.tickAllowed;
        CGlobalVar::GetInstance()->SetInstrument(instrument_key(c.exchange, QStringLiteral("1")));
        steps->ResetStep();
        steps->GoStep(Step(0));
        if (c.start.pageType != 0)
            steps->GoStep(c.start);
        QObject* target = c.target == Window ? static_cast<QObject*>(&window)
                        : c.target == Title  ? static_cast<QObject*>(window.findChild<CTitleWindow*>())
                                             : static_cast<QObject*>(window.findChild<NavigateWnd*>());

        Press(target, c.key);

        EXPECT_EQ(steps->GetCurStep(), c.after);
        if (c.historyOnlyList) {
            EXPECT_FALSE(steps->CanGoBack());
        }
        EXPECT_EQ(SearchText(window), QLatin1String(c.search));
        if (c.target != Navigation)
            EXPECT_EQ(window.keysLetThrough.empty(), c.consumed);
        else
            EXPECT_TRUE(window.keysLetThrough.empty()) << "keys of the navigation bar never reach the window";
    }
}

TEST_F(MainWindowTest, F1PutsTheTickDetailInTheCentre)
{
    TestMainWindow window;
    window.tickDetailAllowed = true;
    CStepManager::GetInstance()->GoStep(Step(1, 3));
    Press(&window, Qt::Key_F1);
    EXPECT_EQ(CentrePage(window), QStringLiteral("TickDetailPage"));
    EXPECT_FALSE(HandicapShown(window));
    PageConf previous;
    ASSERT_TRUE(CStepManager::GetInstance()->GetPreStep(previous));
    EXPECT_EQ(previous, Step(1, 3)) << "the history is kept";
}

// F8 through the periods: mainland exchanges skip the periods they lack.
TEST_F(MainWindowTest, F8CyclesThePeriodsPerExchange)
{
    struct Case
    {
        const char* exchange;
        std::vector<int> periods;
    };
    const std::vector<Case> cases = {
        {"SH", {1, 2, 3, 5, 6, 7, 8, 1}},
        {"sz", {4, 2}},
        {"SZ", {9, 1}},
        {"HKSE", {1, 2, 3, 4, 5, 6, 7, 8, 9, 1}},
        {"SHA", {3, 4, 5}},
    };
    TestMainWindow window;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.exchange);
        CGlobalVar::GetInstance()->SetInstrument(instrument_key(QLatin1String(c.exchange), QStringLiteral("600000")));
        CStepManager::GetInstance()->GoStep(Step(1, c.periods.front(), 7));
        std::vector<int> seen{CStepManager::GetInstance()->GetCurStep().period};
        for (size_t i = 1; i < c.periods.size(); ++i) {
            Press(&window, Qt::Key_F8);
            seen.push_back(CStepManager::GetInstance()->GetCurStep().period);
        }
        EXPECT_EQ(seen, c.periods);
        EXPECT_EQ(CStepManager::GetInstance()->GetCurStep().extra, 7) << "the rest of the step is copied";
    }
}

TEST_F(MainWindowTest, F5TwiceFromPeriodThreeGoesToTheMinuteChartThenSix)
{
    TestMainWindow window;
    CStepManager::GetInstance()->GoStep(Step(1, 3));
    Press(&window, Qt::Key_F5);
    EXPECT_EQ(CStepManager::GetInstance()->GetCurStep().period, 0);
    Press(&window, Qt::Key_F5);
    EXPECT_EQ(CStepManager::GetInstance()->GetCurStep().period, 6);
}

// Exit mode 1 with a tray: closing hides every visible window and the tray click shows
// exactly those again. (Quitting ends the process: the probe tests show that.)
TEST_F(MainWindowTest, ExitModeTrayHidesTheVisibleWindowsAndATrayClickShowsThem)
{
    KestConfig::getInstance()->setExitMode(EXIT_TO_TRAY);
    TestMainWindow window(CMainWindow::Tray::Available);
    ASSERT_NE(window.TrayIcon(), nullptr);
    EXPECT_TRUE(window.TrayIcon()->isVisible());
    EXPECT_EQ(window.TrayIcon()->toolTip(), QStringLiteral("KestPC客户端"));
    ASSERT_NE(window.TrayIcon()->contextMenu(), nullptr);
    EXPECT_EQ(window.TrayIcon()->contextMenu()->objectName(), QStringLiteral("tray_menu"));
    ASSERT_EQ(window.TrayIcon()->contextMenu()->actions().size(), 1);
    EXPECT_EQ(window.TrayIcon()->contextMenu()->actions().first()->text(), QStringLiteral("退出"));

    QWidget trade;
    trade.setObjectName(QStringLiteral("trade_main_window"));
    QWidget neverShown;
    window.show();
    trade.show();

    window.close(); // the system close goes the way of the title bar's close button
    EXPECT_TRUE(window.isHidden());
    EXPECT_TRUE(trade.isHidden());
    EXPECT_TRUE(window.HiddenWindows().contains(&window));
    EXPECT_TRUE(window.HiddenWindows().contains(&trade));
    EXPECT_FALSE(window.HiddenWindows().contains(&neverShown));

    window.trayIconActivated(QSystemTrayIcon::Context);
    EXPECT_TRUE(window.isHidden()) << "only a plain click restores";

    window.trayIconActivated(QSystemTrayIcon::Trigger);
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(trade.isVisible());
    EXPECT_TRUE(neverShown.isHidden());
    EXPECT_TRUE(window.HiddenWindows().isEmpty());

    // The title bar's close button goes the same way.
    emit window.findChild<CTitleWindow*>()->SigClose();
    EXPECT_TRUE(window.isHidden());
    EXPECT_TRUE(trade.isHidden());
    window.showAllWindow();
    EXPECT_TRUE(trade.isVisible());
}

TEST_F(MainWindowTest, ShowingWithNothingHiddenRestoresAMinimizedWindow)
{
    TestMainWindow window(CMainWindow::Tray::Available);
    window.show();
    window.showMinimized();
    ASSERT_TRUE(window.isMinimized());
    window.showAllWindow();
    EXPECT_FALSE(window.isMinimized());
}

// The live and leaderboard windows belong to their own classes; the main window only
// finds the visible one by name and brings it forward, never a second one.
TEST_F(MainWindowTest, LiveAndLeaderboardWindowsAreFoundByName)
{
    TestMainWindow window;
    for (const char* name : {"PCLiveWnd", "PCBullListManWnd"}) {
        SCOPED_TRACE(name);
        NamedWindow hidden;
        hidden.setObjectName(QLatin1String(name));
        NamedWindow shown;
        shown.setObjectName(QLatin1String(name));
        shown.show();
        const int windows = QApplication::topLevelWidgets().size();
        if (QLatin1String(name) == QLatin1String("PCLiveWnd")) {
            emit window.findChild<NavigateWnd*>()->Nav2Live();
            window.showLiveWnd();
        } else {
            emit window.findChild<NavigateWnd*>()->Nav2BullListMan();
            window.showBullListManWnd();
        }
        EXPECT_EQ(shown.shows, 2);
        EXPECT_EQ(hidden.shows, 0);
        EXPECT_EQ(QApplication::topLevelWidgets().size(), windows);
    }
}

// The price-alert window is made once with the main window and shown by the navigation
// bar's alert button; showing it again makes no second one.
TEST_F(MainWindowTest, AlertButtonShowsTheOnePriceAlertWindow)
{
    TestMainWindow window;
    const QList<StockPriceWarningRecord*> made = window.findChildren<StockPriceWarningRecord*>();
    ASSERT_EQ(made.size(), 1);
    StockPriceWarningRecord* alerts = made.first();
    EXPECT_EQ(alerts->parentWidget(), &window);
    EXPECT_FALSE(alerts->isVisible());
    window.show();
    for (int click = 0; click < 2; ++click) {
        QTest::mouseClick(window.findChild<NavigateWnd*>()->findChild<QPushButton*>("WarningBtn"), Qt::LeftButton);
        EXPECT_TRUE(alerts->isVisible());
        EXPECT_EQ(alerts->windowTitle(), QStringLiteral("股票预警"));
    }
    EXPECT_EQ(window.findChildren<StockPriceWarningRecord*>().size(), 1);
    alerts->close();
    EXPECT_FALSE(alerts->isVisible());
}

TEST_F(MainWindowTest, SwitchUserPopupCancelChangesNothing)
{
    SwitchUserPopuWnd popup;
    EXPECT_EQ(popup.windowTitle(), QStringLiteral("温馨提示"));
    EXPECT_EQ(popup.size(), QSize(340, 243));
    EXPECT_TRUE(popup.isModal());
    auto* text = popup.findChild<QLabel*>(QStringLiteral("text"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), QStringLiteral("切换后会重启客户端，是否确认切换？"));
    auto* cancel = popup.findChild<QPushButton*>(QStringLiteral("cancelBtn"));
    auto* sure = popup.findChild<QPushButton*>(QStringLiteral("sureBtn"));
    ASSERT_TRUE(cancel && sure);
    EXPECT_EQ(sure->text(), QStringLiteral("确定"));
    EXPECT_EQ(cancel->text(), QStringLiteral("取消"));

    popup.show();
    ASSERT_TRUE(popup.isVisible());
    QTest::mouseClick(cancel, Qt::LeftButton);
    EXPECT_TRUE(WaitUntil([&] { return !popup.isVisible(); }));
    EXPECT_TRUE(EventNames().isEmpty()) << "no analytics stop, no restart";
}

// The client's style sheet while it lives.
struct ClientStyleSheet
{
    ClientStyleSheet() { CStyleSheet::GetInstance()->SetStyle(EStyleSheet_Default); }
    ~ClientStyleSheet() { qApp->setStyleSheet(QString()); }
};

// Shown on a laptop screen, 1,366×768, laid out.
bool ShowAtLaptopSize(QWidget& window)
{
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return false;
    window.setGeometry(0, 0, 1366, 768);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    return true;
}

// A laptop screen with the client's style sheet: the window keeps to it, the handicap column
// ends where the status bar starts and its tabs show whole above it.
TEST_F(MainWindowTest, AtLaptopSizeTheHandicapEndsAboveTheStatusBar)
{
    const ClientStyleSheet sheet;
    TestMainWindow window;
    ASSERT_TRUE(ShowAtLaptopSize(window));
    const QRect laptop(0, 0, 1366, 768);

    EXPECT_EQ(window.geometry(), laptop);
    QWidget* handicap = Area(window, "HandicapRight");
    QWidget* status = Area(window, "StatusBottom");
    ASSERT_TRUE(handicap && status);
    EXPECT_LE(handicap->geometry().bottom(), status->geometry().top() - 1);
    EXPECT_LE(status->geometry().bottom(), laptop.height() - 1);
    auto* panel = window.findChild<CHandicapWindow*>();
    ASSERT_NE(panel, nullptr);
    const QRect above(0, 0, window.width(), status->geometry().top());
    for (int tab = 0; tab < 4; ++tab)
        EXPECT_TRUE(KestTest::IsShownWithin(panel->TabBar()->Tab(tab), &window, above)) << tab;
}

// The newest tick is the tick list's last row: whatever the market, once the panel has
// settled that row shows whole, above the status bar and inside every area that holds it
// (the tables grew before their window's layout ran, and the area cut the newest rows off).
TEST_F(MainWindowTest, AtLaptopSizeTheNewestTickRowIsInView)
{
    const ClientStyleSheet sheet;
    TestMainWindow window;
    ASSERT_TRUE(ShowAtLaptopSize(window));
    QWidget* status = Area(window, "StatusBottom");
    auto* panel = window.findChild<CHandicapWindow*>();
    ASSERT_TRUE(status && panel);
    // Each from another before it (Hong Kong's ticks need a level-two login, which this window has not).
    for (const EInstrumentType type : {INSTRUMENT_US, INSTRUMENT_SHA, INSTRUMENT_FUTURES, INSTRUMENT_SZA, INSTRUMENT_US}) {
        emit CGlobalVar::GetInstance()->Signal_ChangeMarketEnum(type);
        CTickWindow* ticks = panel->OrderTickWindow()->TickWindow();
        CTickTableView* table = CTickWindow::HasTwoTables(type) ? ticks->SecondTable() : ticks->FirstTable();
        QRect row;
        QRect shown;
        const auto inView = [&] {
            // What of the table the window shows: the table cut by each area around it.
            shown = QRect(0, 0, window.width(), status->geometry().top());
            for (const QWidget* part = table; part && part != &window; part = part->parentWidget())
                shown &= QRect(part->mapTo(&window, QPoint(0, 0)), part->size());
            const QRect newest = table->visualRect(table->model()->index(table->Capacity() - 1, 1));
            row = QRect(table->viewport()->mapTo(&window, newest.topLeft()), newest.size());
            return table->isVisible() && !row.isEmpty() && shown.contains(row);
        };
        EXPECT_TRUE(WaitUntil(inView)) << "type " << type << ": the newest row at " << row.y() << "-" << row.bottom()
                                       << ", shown " << shown.y() << "-" << shown.bottom();
    }
}

} // namespace

#include "MainWindowTest.moc"
