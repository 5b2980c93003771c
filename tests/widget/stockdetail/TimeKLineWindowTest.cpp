/*
 * Drives a CTimeKLineWindow against a loopback quote server and checks which chart sits in its
 * chart slot and what goes with it: indicators, tool bar tabs, rights bar and subscriptions. The
 * tests act on the window through shared singletons (step, instrument and market), through signals
 * of CGlobalSignal, and through wheel and mouse events sent to its widgets. They read the result
 * from the window, from the shared instrument or from what the server holds. The singletons
 * outlive a test, so the fixture sets them anew each time: server connection first, then step,
 * window and instrument.
 */
#include "AnalyticsQueueTest.h"
#include "CAddWarningDlg.h"
#include "CGlobalSignal.h"
#include "CGlobalVar.h"
#include "CInstrumentListCenter.h"
#include "CKLineWindow.h"
#include "CRightsPopupWnd.h"
#include "CKlineIndicateTabBar.h"
#include "CKlineRequest.h"
#include "CMinRequest.h"
#include "CMinuteWindow.h"
#include "CMultiMinKLineWidget.h"
#include "CPrePostMinWidget.h"
#include "CStepManager.h"
#include "CStockDetailHeadToolBar.h"
#include "CTimeKLineWindow.h"
#include "ModalAnswerer.h"
#include "ChartTabBars.h"
#include "QuoteApiLoopback.h"
#include "VornQtBridgeDataAndMinuteUI.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The chart area over the quote library's entry object on the loopback quote server.
class TimeKLineArea : public WidgetTest::AnalyticsQueueTest
{
public:
    // The order matters: the shared market and step are set before the window is built, so it does
    // not start from what an earlier test left behind, and the instrument is set after, so the
    // window gets it as a change.
    void SetUp() override
    {
        AnalyticsQueueTest::SetUp();
        QuoteCenterTest::QuoteApiLoopback::Instance();
        // A failed ASSERT in SetUp makes gtest skip the test body but still run TearDown, so
        // TearDown has to cope with a window that was not built.
        ASSERT_TRUE(QuoteCenterTest::QuoteApiLoopback::WaitConnected());
        CGlobalSignal::GetInstance()->SetMultiContentType(MultiContent_None);
        CStepManager::GetInstance()->SetCurMarket(EMarkeType_None);
        CStepManager::GetInstance()->GoStep(PageConf{0, 10, 2, 2, 3, 5});
        area = std::make_unique<CTimeKLineWindow>();
        // The feeders learn the instrument from its change, as on the page.
        CGlobalVar::GetInstance()->SetInstrument(instrument_key("HKSE", "0700"));
        area->resize(900, 600);
        area->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(area.get()));
    }

    // The window goes before the base class tears down; left to the member's destructor it would
    // live until the fixture object is deleted, which is later. Resetting an empty pointer does
    // nothing, so this also works after a SetUp that stopped early.
    void TearDown() override
    {
        area.reset();
        CStepManager::GetInstance()->SetCurMarket(EMarkeType_None);
        AnalyticsQueueTest::TearDown();
    }

    // Gives the widget now placed in the chart position. The tests compare it by address with the
    // window's own charts, so a match means the very same object and not just one of the same
    // class.
    QWidget* Slot() const { return area->GetCustomWidget(TimeKLineLayout_Chart); }
    bool IndicatorsShown() const { return !area->IsWidgetHidden(TimeKLineLayout_Indicators); }

    // Sends one turn straight to the window. The delta goes into the vertical angle, where 120 is
    // one notch of a common mouse wheel, and the pixel delta stays empty. sendEvent returns after
    // the handler has run, so the caller can check the result at once.
    void Wheel(int delta)
    {
        QWheelEvent event(QPointF(10, 10), area->mapToGlobal(QPoint(10, 10)), QPoint(), QPoint(0, delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(area.get(), &event);
    }

    std::unique_ptr<CTimeKLineWindow> area;
};

// The fixture's step has page type 0 and period 10, which no row of the step tables below uses, so
// this is the state before a single-chart or multi-chart step has run.
TEST_F(TimeKLineArea, StartsOnTheMinuteChartUnderTheToolBar)
{
    EXPECT_EQ(Slot(), area->MinuteWindow());
    EXPECT_FALSE(IndicatorsShown());
    EXPECT_EQ(area->GetCustomWidget(TimeKLineLayout_ToolBar), area->ToolBar());
    EXPECT_EQ(area->getWidget(TimeKLineLayout_ToolBar)->objectName(), "timeKLineCycle");
    EXPECT_EQ(area->getWidget(TimeKLineLayout_ToolBar)->height(), 30);
    EXPECT_EQ(area->getWidget(TimeKLineLayout_Indicators)->objectName(), "commonWgt");
}

TEST_F(TimeKLineArea, EachStepPutsItsChartIntoTheSlotAndSetsTheToolBars)
{
    struct Case
    {
        PageConf step;
        const char* chart; // "minute", "kline", "multi"
        bool indicators;
        bool rightsBar;
        bool multiMode;
        int periodTab;
        int countId;
    };
    // The rows run in order on one window, so each also tests the change from the row before, such
    // as multi back to kline. The second number of a step is the period tab expected, and the
    // fifth the count id: {3, 9, 1, 1, 2, 5} gives tab 9 and count id 2. The rights bar is
    // expected for period 6 but not for 2 or 9.
    const Case cases[] = {
        {{1, 0, 2, 2, 3, 5}, "minute", false, false, false, 0, 3},
        {{1, 6, 2, 1, 3, 5}, "kline", true, true, false, 6, 3},
        {{1, 2, 2, 1, 3, 5}, "kline", true, false, false, 2, 3},
        {{3, 0, 1, 0, 0, 5}, "multi", false, false, true, 0, 0},
        {{3, 9, 1, 1, 2, 5}, "multi", false, false, true, 9, 2},
        // Count id 3 only records the id: the view stays.
        {{3, 9, 1, 1, 3, 5}, "multi", false, false, true, 9, 3},
        {{1, 9, 2, 1, 3, 5}, "kline", true, false, false, 9, 3},
        {{1, 0, 2, 1, 3, 5}, "minute", false, false, false, 0, 3},
        {{3, 0, 0, 0, 1, 5}, "multi", false, false, true, 0, 1},
        {{1, 6, 2, 1, 3, 5}, "kline", true, true, false, 6, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "step " << c.step.pageType << "/" << c.step.period << "/"
                                        << c.step.columnType);
        CStepManager::GetInstance()->GoStep(c.step);
        // QByteArray compares the text, where two char pointers would compare addresses. The casts
        // give the branches of the conditional one common type.
        QWidget* expected = QByteArray(c.chart) == "minute" ? static_cast<QWidget*>(area->MinuteWindow())
            : QByteArray(c.chart) == "kline"                ? static_cast<QWidget*>(area->KLineWindow())
                                                            : static_cast<QWidget*>(area->MultiChart());
        EXPECT_EQ(Slot(), expected);
        EXPECT_TRUE(expected->isVisible());
        // The slot check alone would not notice a replaced chart that stayed visible beside or
        // over the new one, so the other two charts are checked as well.
        for (QWidget* other : {static_cast<QWidget*>(area->MinuteWindow()),
                               static_cast<QWidget*>(area->KLineWindow()),
                               static_cast<QWidget*>(area->MultiChart())}) {
            if (other != expected) {
                EXPECT_FALSE(other->isVisible());
            }
        }
        EXPECT_EQ(IndicatorsShown(), c.indicators);
        // The bar belongs to the K-line window, so it is checked only while that one is in the
        // slot. isHidden reads the bar's own flag, while isVisible would also depend on its
        // parents.
        if (expected == area->KLineWindow()) {
            EXPECT_EQ(!area->KLineWindow()->GetButtonBar()->isHidden(), c.rightsBar);
        }
        EXPECT_EQ(area->ToolBar()->CountTabs()->isVisible(), c.multiMode);
        EXPECT_EQ(area->ToolBar()->PeriodTabs()->CurrentId(), c.periodTab);
        EXPECT_EQ(area->ToolBar()->CountTabs()->GetMultiColumn(), c.countId);
        // Only the feeder of the shown chart is checked; these rows say nothing on whether the
        // feeder of a chart that was left keeps its subscription.
        if (QByteArray(c.chart) == "minute") {
            EXPECT_TRUE(area->MinuteFeeder()->IsSubscribed());
        }
        if (QByteArray(c.chart) == "kline") {
            EXPECT_TRUE(area->KLineFeeder()->IsSubscribed());
        }
    }
}

TEST_F(TimeKLineArea, EveryPeriodTabOfTheSingleChartShowsItsChart)
{
    for (int period = 0; period <= 9; ++period) {
        SCOPED_TRACE(period);
        CStepManager::GetInstance()->GoStep(PageConf{1, period, 2, 1, 3, 5});
        EXPECT_EQ(Slot(), period == 0 ? static_cast<QWidget*>(area->MinuteWindow())
                                      : static_cast<QWidget*>(area->KLineWindow()));
        EXPECT_EQ(IndicatorsShown(), period != 0);
        EXPECT_EQ(area->ToolBar()->PeriodTabs()->CurrentId(), period);
    }
}

TEST_F(TimeKLineArea, AnInstrumentChangeBringsBackTheStepsChartWithoutAdjustment)
{
    CStepManager::GetInstance()->GoStep(PageConf{1, 6, 2, 1, 3, 5});
    // ShowChart swaps the chart but leaves the step at period 6, so slot and step now disagree.
    // That makes the return to the K-line below a result of the instrument change and not of a
    // step.
    area->ShowChart(CTimeKLineWindow::Chart_Minute);
    ASSERT_EQ(Slot(), area->MinuteWindow());
    CGlobalVar::GetInstance()->SetInstrument(instrument_key("NASDAQ", "AAPL"));
    EXPECT_EQ(Slot(), area->KLineWindow());
    EXPECT_TRUE(IndicatorsShown());

    // The intraday request brings the step's chart back unless the minute chart is shown.
    const instrument_key aapl("NASDAQ", "AAPL");
    area->ShowChart(CTimeKLineWindow::Chart_Minute);
    emit CGlobalSignal::GetInstance()->Signal_ChangeMinuteType(VornQtBridgeMinuteType_Intraday, aapl);
    EXPECT_EQ(Slot(), area->MinuteWindow());
    // The multi chart differs both from the minute chart and from the K-line that period 6 asks
    // for, so finding the K-line afterwards shows that the step decided.
    area->ShowChart(CTimeKLineWindow::Chart_Multi);
    emit CGlobalSignal::GetInstance()->Signal_ChangeMinuteType(VornQtBridgeMinuteType_Intraday, aapl);
    EXPECT_EQ(Slot(), area->KLineWindow());
}

TEST_F(TimeKLineArea, ARightClickOnAChartOpensTheMenuOfItsKind)
{
    CStepManager::GetInstance()->GoStep(PageConf{1, 6, 2, 1, 3, 5});
    // Presses the right button on the target and returns the texts of the menu that opens, without
    // separators. An empty list means that no popup menu was active when the timer fired.
    auto popupTexts = [](QWidget* target) {
        QStringList texts;
        // The timer is queued before the press so that it fires in the menu's own event loop,
        // while sendEvent below has not returned. The list is captured by reference and is still
        // alive then, and closing the menu is what lets the press return.
        QTimer::singleShot(0, [&texts] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            for (QAction* action : menu->actions())
                if (!action->isSeparator())
                    texts << action->text();
            menu->close();
        });
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(20, 20), target->mapToGlobal(QPoint(20, 20)),
                          Qt::RightButton, Qt::RightButton, Qt::NoModifier);
        const bool delivered = QApplication::sendEvent(target, &press);
        EXPECT_TRUE(delivered);
        return texts;
    };
    EXPECT_EQ(popupTexts(area->KLineWindow()),
              (QStringList{"添加自选", "区域放大", "曲线平移", "多周期同列", "历史分时(日K)", "预警设置"}));
    EXPECT_EQ(popupTexts(area->MinuteWindow()), (QStringList{"添加自选", "多周期同列", "预警设置"}));
}

// 预警设置 of the chart menu opens the alert dialog on the shown instrument, a Hong Kong
// code in the form the lists and alerts know it by.
TEST_F(TimeKLineArea, TheAlertEntryOpensTheDialogOnTheListCode)
{
    // Both rows gain exactly one leading zero: 0700 becomes 00700, but 700 becomes 0700 and not
    // 00700. The code is therefore not padded to a fixed width.
    const struct
    {
        const char* code;
        const char* shown;
    } cases[] = {{"0700", "00700"}, {"700", "0700"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        CGlobalVar::GetInstance()->SetInstrument(instrument_key("HKSE", c.code));
        instrument_key asked;
        // The callback reads the instrument while the dialog is still open, then closes it so that
        // the blocked call chain can go on. For a dialog of another class asked stays empty, and
        // the checks on it fail.
        WidgetTest::ModalAnswerer answerer([&asked](QWidget* dialog) {
            if (auto* alert = qobject_cast<CAddWarningDlg*>(dialog))
                asked = alert->Instrument();
            dialog->close();
        });
        // Queued before the press for the same reason as in the menu test: it runs while the menu
        // is open. Making the entry active and pressing Return triggers it the way a user at the
        // keyboard would.
        QTimer::singleShot(0, [] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            for (QAction* action : menu->actions())
                if (action->text() == QStringLiteral("预警设置"))
                    menu->setActiveAction(action);
            QTest::keyClick(menu, Qt::Key_Return);
        });
        QWidget* chart = area->MinuteWindow();
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(20, 20), chart->mapToGlobal(QPoint(20, 20)),
                          Qt::RightButton, Qt::RightButton, Qt::NoModifier);
        QApplication::sendEvent(chart, &press);
        // A fatal check, because front() below needs at least one entry. It also catches the case
        // where the menu did not open or had no alert entry, since then no dialog was seen.
        ASSERT_EQ(answerer.seen.size(), 1);
        EXPECT_EQ(answerer.seen.front().className, "CAddWarningDlg");
        EXPECT_EQ(asked.exchange, QLatin1String("HKSE"));
        EXPECT_EQ(asked.code, QLatin1String(c.shown));
    }
}

TEST_F(TimeKLineArea, TheWheelChangesTheInstrumentAtMostOncePerHalfSecond)
{
    CInstrumentListCenter* lists = CInstrumentListCenter::GetInstance();
    const instrument_key first("HKSE", "90001");
    const instrument_key second("HKSE", "90002");
    lists->AddOneOptional(first);
    lists->AddOneOptional(second);
    CGlobalVar::GetInstance()->SetInstrument(first);
    qint64 now = 0;
    // The window takes its time from this lambda, which reads the local variable, so each turn
    // sees exactly the time set before it and the test needs no waiting.
    area->SetClock([&now] { return now; });
    auto shown = [] { return CGlobalVar::GetInstance()->GetInstrument().code.toStdString(); };
    std::vector<instrument_key> watched;
    ASSERT_TRUE(lists->GetInstrument(Market::OPTIONAL_ALL, watched));
    ASSERT_EQ(watched.size(), 2u); // two rows: either direction goes to the other one

    struct Turn
    {
        EMarkeType market;
        qint64 at;
        int delta;
        std::string expected;
    };
    // The limit counts from the last turn, even one that changed nothing: 10'800 is 800 ms after
    // the first turn but only 400 ms after the refused one at 10'400, so it is refused too. 11'301
    // is 501 ms after 10'800 and passes. At 13'200 the clock still stands at 11'900, so 1300 ms
    // have gone by; had the turn at 13'000 counted, it would be only 200.
    const Turn turns[] = {
        {EMarkeType_Optional, 10'000, -120, "90001"}, // the first turn only starts the clock
        {EMarkeType_Optional, 10'400, -120, "90001"}, // within 500 ms
        {EMarkeType_Optional, 10'800, -120, "90001"}, // 400 ms after the one before
        {EMarkeType_Optional, 11'301, -120, "90002"}, // next
        {EMarkeType_Optional, 11'900, 120, "90001"},  // previous
        {EMarkeType_None, 13'000, 120, "90001"},      // no list to step through
        {EMarkeType_Optional, 13'200, 120, "90002"},  // the swallowed turn did not move the clock
    };
    for (const Turn& t : turns) {
        SCOPED_TRACE(t.at);
        CStepManager::GetInstance()->SetCurMarket(t.market);
        now = t.at;
        Wheel(t.delta);
        EXPECT_EQ(shown(), t.expected);
    }
    // The list is shared and outlives the test, and the size check above counts on exactly two
    // rows, so both entries are taken out again.
    lists->DelOneOptional(first);
    lists->DelOneOptional(second);
}

// What the quote server sees held for one code since the requests were last cleared, by
// "message id:market:code:period".
QMap<QString, int> HeldAtServer(const std::string& code)
{
    // The connection is taken from the last request that is not a heartbeat, and its live
    // subscriptions are filtered by code. With no such request since the last clear the result is
    // empty. The colons on both sides make the code match whole: ":0700:" does not match a key for
    // 00700.
    KestTest::QuoteTestServer& server = QuoteCenterTest::QuoteApiLoopback::Instance().server();
    const auto sent = server.requests([](const KestTest::QuoteRequest& r) { return !r.isHeartbeat(); });
    QMap<QString, int> held;
    if (sent.isEmpty())
        return held;
    const QMap<QString, int> live = server.liveSubscriptions(sent.last().connectionId);
    for (auto it = live.begin(); it != live.end(); ++it)
        if (it.key().contains(QString::fromStdString(":" + code + ":")))
            held.insert(it.key(), it.value());
    return held;
}

// Polls for up to 10 seconds until the held keys equal the list, so one key too many fails as well
// as one missing. QMap returns its keys sorted, so the list has to be given in ascending order. An
// empty list waits until nothing is held for the code.
bool WaitHeld(const std::string& code, const QStringList& keys)
{
    return QTest::qWaitFor([&] { return QStringList(HeldAtServer(code).keys()) == keys; }, 10000);
}

TEST_F(TimeKLineArea, ThePrePostChartHoldsExactlyItsFeedsSubscriptionsWhileShown)
{
    const instrument_key nvda("NASDAQ", "NVDA");
    CStepManager::GetInstance()->GoStep(PageConf{1, 6, 2, 1, 3, 5});
    // Cleared after the step, so that HeldAtServer goes by requests sent from here on.
    QuoteCenterTest::QuoteApiLoopback::Instance().server().clearRequests();
    CGlobalSignal* hub = CGlobalSignal::GetInstance();

    emit hub->Signal_ChangeMinuteType(VornQtBridgeMinuteType_PreMarket, nvda);
    // The QPointer turns null when the chart is deleted, which lets the end of the test see the
    // deletion without touching a dead object.
    QPointer<CPrePostMinWidget> chart = area->PrePostChart();
    ASSERT_TRUE(chart);
    EXPECT_EQ(Slot(), chart.data());
    EXPECT_TRUE(chart->isVisible());
    EXPECT_FALSE(IndicatorsShown());
    EXPECT_FALSE(area->KLineWindow()->isVisible());
    // Static data, the regular snapshot, then the session's snapshot and minutes.
    EXPECT_TRUE(WaitHeld("NVDA", {"1025:NASDAQ:NVDA:0", "1037:NASDAQ:NVDA:0", "1049:NASDAQ:NVDA:0",
                                  "1053:NASDAQ:NVDA:0"}))
        << QStringList(HeldAtServer("NVDA").keys()).join(' ').toStdString();

    // While it is shown, further pre- or post-market requests change nothing.
    emit hub->Signal_ChangeMinuteType(VornQtBridgeMinuteType_PostMarket, nvda);
    EXPECT_EQ(area->PrePostChart(), chart.data());
    EXPECT_EQ(chart->Feed()->GetMinuteType(), VornQtBridgeMinuteType_PreMarket);

    // The chart itself switches session: the pre-market set goes, the post-market one comes.
    chart->ChangeMinuteType(VornQtBridgeMinuteType_PostMarket, nvda);
    EXPECT_TRUE(WaitHeld("NVDA", {"1025:NASDAQ:NVDA:0", "1037:NASDAQ:NVDA:0", "1051:NASDAQ:NVDA:0",
                                  "1055:NASDAQ:NVDA:0"}))
        << QStringList(HeldAtServer("NVDA").keys()).join(' ').toStdString();

    QTest::mouseClick(chart->CloseButton(), Qt::LeftButton);
    EXPECT_EQ(Slot(), area->KLineWindow());
    EXPECT_TRUE(IndicatorsShown());
    // The window lets go of the chart at once, but the object itself may live until the event loop
    // runs, so its deletion is waited for below.
    EXPECT_EQ(area->PrePostChart(), nullptr);
    EXPECT_TRUE(WaitHeld("NVDA", {})) << QStringList(HeldAtServer("NVDA").keys()).join(' ').toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return chart.isNull(); }));
}

TEST_F(TimeKLineArea, ThePrePostChartGivesWayToTheStepsChart)
{
    const instrument_key nvda("NASDAQ", "NVDA");
    struct Case
    {
        const char* what;
        int period;
        std::function<void(CTimeKLineWindow&, CPrePostMinWidget&)> leave;
        const char* chart; // "minute", "kline", "multi"
    };
    // The period sets the step before the chart opens, and the last entry names the chart expected
    // after leaving. For closing, the instrument change and the intraday request that is the chart
    // of the old step, for instance period 3 gives kline. The last two rows go to a new step,
    // whose chart counts instead: "a step" starts at period 0 but ends on the K-line of period 2.
    const Case cases[] = {
        {"close on the day K-line", 6, [](auto&, auto& c) { QTest::mouseClick(c.CloseButton(), Qt::LeftButton); },
         "kline"},
        {"close on the minute chart", 0, [](auto&, auto& c) { QTest::mouseClick(c.CloseButton(), Qt::LeftButton); },
         "minute"},
        {"an instrument change", 3,
         [](auto&, auto&) { CGlobalVar::GetInstance()->SetInstrument(instrument_key("HKSE", "0005")); }, "kline"},
        {"the intraday request", 0,
         [&](auto&, auto&) {
             emit CGlobalSignal::GetInstance()->Signal_ChangeMinuteType(VornQtBridgeMinuteType_Intraday, nvda);
         },
         "minute"},
        {"a step", 0, [](auto&, auto&) { CStepManager::GetInstance()->GoStep(PageConf{1, 2, 2, 1, 3, 5}); }, "kline"},
        {"the multi-chart view", 0,
         [](auto&, auto&) { CStepManager::GetInstance()->GoStep(PageConf{3, 0, 1, 0, 0, 5}); }, "multi"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row first goes back to page type 1, whatever the row before left, because the
        // request below opens a chart only on the single-chart page.
        CStepManager::GetInstance()->GoStep(PageConf{1, c.period, 2, 1, 3, 5});
        emit CGlobalSignal::GetInstance()->Signal_ChangeMinuteType(VornQtBridgeMinuteType_PostMarket, nvda);
        QPointer<CPrePostMinWidget> chart = area->PrePostChart();
        // Fatal, because the leave function gets the chart by reference and a null pointer must
        // not be dereferenced.
        ASSERT_TRUE(chart);
        ASSERT_EQ(Slot(), chart.data());
        c.leave(*area, *chart);
        QWidget* expected = QByteArray(c.chart) == "minute" ? static_cast<QWidget*>(area->MinuteWindow())
            : QByteArray(c.chart) == "kline"                ? static_cast<QWidget*>(area->KLineWindow())
                                                            : static_cast<QWidget*>(area->MultiChart());
        EXPECT_EQ(Slot(), expected);
        EXPECT_EQ(area->PrePostChart(), nullptr);
        EXPECT_TRUE(QTest::qWaitFor([&] { return chart.isNull(); }));
    }
    // One row moved the shared instrument to 0005, so it is put back to the fixture's value.
    CGlobalVar::GetInstance()->SetInstrument(instrument_key("HKSE", "0700"));
}

TEST_F(TimeKLineArea, PrePostRequestsCountOnlyOnTheSingleChartPage)
{
    // Page type 3 is the only thing that keeps the chart away: on page type 1 the same kind of
    // request opens it. The missing chart can be checked right after the emit, as the tests above
    // find an opened one there without waiting.
    CStepManager::GetInstance()->GoStep(PageConf{3, 0, 1, 0, 0, 5});
    emit CGlobalSignal::GetInstance()->Signal_ChangeMinuteType(VornQtBridgeMinuteType_PreMarket,
                                                               instrument_key("NASDAQ", "NVDA"));
    EXPECT_EQ(area->PrePostChart(), nullptr);
    EXPECT_EQ(Slot(), area->MultiChart());
}

} // namespace
