#include "AnalyticsQueueTest.h"
#include "BridgeFixture.h"
#include "CGlobalVar.h"
#include "CMarketTime.h"
#include "CHisMinMainWnd.h"
#include "CHisMinTitleWnd.h"
#include "CHisMinWnd.h"
#include "CKLineWindow.h"
#include "CMainWindow.h"
#include "CRightsPopupWnd.h"
#include "CStepManager.h"
#include "CTimeKLineWindow.h"
#include "CTitleText.h"
#include "CMinKLineRightMenu.h"
#include "QuoteApiLoopback.h"
#include "VornQtBridgeDataAndMinuteUI.h"
#include "VornQtQuoteDataCenter.h"
#include "VornQtUIComponentKLineTrend.h"
#include "VornQtUIComponentMinuteTrendDataSource.h"

#include "msgid.pb.h"
#include "quote/service.pb.h"

#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

using BridgeTesting::kDay;
using BridgeTesting::kToday;
using KestTest::HttpRequestRecord;
using KestTest::QuoteRequest;
using KestTest::QuoteTestServer;
using QuoteCenterTest::QuoteApiLoopback;

constexpr int kMinutes = 30;
// 0011 is no other test's instrument, so its static data are not held from earlier tests.
const QMap<std::string, std::string> kNames{{"0011", "恒生银行"}, {"0005", "汇丰控股"}, {"0388", "香港交易所"}};

// The past days as the K-line chart shows them: daily bars up to kToday, newest first, more
// than the chart's width holds. A bar's time is its day's close, not its trading day.
quote::ResponseKline DayBars()
{
    quote::ResponseKline body;
    for (int i = 0; i < 300; ++i) {
        quote::Kline* bar = body.add_klinedata();
        bar->set_tradingday(kToday - i * kDay);
        bar->set_time(kToday - i * kDay + 16 * 3600);
        for (auto set : {&quote::Kline::set_open, &quote::Kline::set_high, &quote::Kline::set_low, &quote::Kline::set_close})
            (bar->*set)(10 + (i % 20) * 0.1);
        bar->set_volume(1000);
    }
    return body;
}

// The history service: one day's statistics and minutes for any day, stamped with the
// trading day (Hong Kong midnight) of the time asked; no K-line pages.
KestTest::HttpReply History(const HttpRequestRecord& request)
{
    const QString type = BridgeTesting::QueryText(request, "servicetype");
    const qint64 asked = BridgeTesting::QueryNumber(request, "starttime");
    const qint64 day = asked > 0 ? asked - (asked + 8 * 3600) % kDay : asked;
    if (type == "STATISTICS")
        return BridgeTesting::HistoryReply(BridgeTesting::StatisticsBody(day, 10));
    if (type == "MIN" && day > 0)
        return BridgeTesting::HistoryReply(BridgeTesting::MinuteBody(BridgeTesting::DayMinutes(day, kMinutes)));
    if (type == "MIN")
        return BridgeTesting::HistoryReply(quote::ResponseMin());
    return BridgeTesting::HistoryReply(quote::ResponseKline());
}

QList<CHisMinMainWnd*> OpenWindows()
{
    QList<CHisMinMainWnd*> open;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<CHisMinMainWnd*>(widget); window && window->isVisible())
            open << window;
    return open;
}

size_t MinutesShown(const CHisMinWnd& chart)
{
    const auto* source = dynamic_cast<const VornQtUIComponentMinuteTrendDataSource*>(chart.GetDataSource());
    return source ? source->minuteData.currentItems.size() : 0;
}

class HistoryMinuteWindow : public WidgetTest::AnalyticsQueueTest
{
public:
    void SetUp() override
    {
        AnalyticsQueueTest::SetUp();
        QuoteApiLoopback& loopback = QuoteApiLoopback::Instance();
        ASSERT_TRUE(QuoteApiLoopback::WaitConnected());
        QuoteApiLoopback::center()->ClearLocalDisckCache();
        QuoteTestServer& server = loopback.server();
        server.setAnswer(vexaproto::Msg_Quotation_ReqStatic, [](const QuoteRequest& r) {
            if (r.sub() == quote::SubOff)
                return QList<QByteArray>{QuoteTestServer::reply(r, quote::ResponseStatic())};
            return QList<QByteArray>{
                QuoteTestServer::reply(r, BridgeTesting::StaticBody(r.instrument(), kNames.value(r.instrument(), "")))};
        });
        server.setAnswer(vexaproto::Msg_Quotation_ReqStatistics, [](const QuoteRequest& r) {
            if (r.sub() == quote::SubOff)
                return QList<QByteArray>{QuoteTestServer::reply(r, quote::ResponseStatistics())};
            return QList<QByteArray>{QuoteTestServer::reply(r, BridgeTesting::StatisticsBody(kToday, 10))};
        });
        server.setAnswer(vexaproto::Msg_Quotation_ReqKline, [](const QuoteRequest& r) {
            if (r.sub() == quote::SubOff)
                return QList<QByteArray>{QuoteTestServer::reply(r, quote::ResponseKline())};
            return QList<QByteArray>{QuoteTestServer::reply(r, DayBars())};
        });
        loopback.web().route("GET", "/v1/http", [](const HttpRequestRecord& r) { return History(r); });
        CGlobalVar::GetInstance()->SetInstrument(instrument_key("HKSE", "0700"));
    }

    void TearDown() override
    {
        for (CHisMinMainWnd* window : OpenWindows())
            window->close();
        QTest::qWait(50); // what the closes set off runs
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CGlobalVar::GetInstance()->SetInstrument(instrument_key("HKSE", "0700"));
        AnalyticsQueueTest::TearDown();
    }

    static QString IdOf(const char* code)
    {
        return QStringLiteral("(%1)").arg(CGlobalVar::GetInstance()->GetInstrumentId("HKSE", code));
    }
};

TEST_F(HistoryMinuteWindow, KeepsItsOwnInstrumentAndDayAfterTheStockPageMovesOn)
{
    CGlobalVar::GetInstance()->SetInstrument(instrument_key("HKSE", "0011"));
    QPointer<CHisMinMainWnd> window = new CHisMinMainWnd;
    window->SetHistoryDay(quint64(kToday - kDay));
    window->show();
    // The page moves on before the window's static data arrives.
    CGlobalVar::GetInstance()->SetInstrument(instrument_key("HKSE", "0005"));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.data()));

    QLabel* name = window->Title()->Text()->Name();
    QLabel* id = window->Title()->Text()->Id();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !name->text().isEmpty(); }, 10000));
    EXPECT_EQ(name->text(), "历史分时-恒生银行");
    EXPECT_EQ(id->text(), IdOf("0011"));
    EXPECT_EQ(window->windowTitle(), "历史分时");
    EXPECT_EQ(window->size(), QSize(720, 677));
    EXPECT_TRUE(QTest::qWaitFor([&] { return MinutesShown(*window->Chart()) == size_t(kMinutes); }, 10000));
    EXPECT_EQ(window->Chart()->GetCurrentInstrumentCode(), "0011");

    // A second day for the same chart changes nothing; the page's instrument does not either.
    window->SetHistoryDay(quint64(kToday));
    CGlobalVar::GetInstance()->SetInstrument(instrument_key("HKSE", "0388"));
    QTest::qWait(200); // nothing changes

    EXPECT_EQ(name->text(), "历史分时-恒生银行");
    EXPECT_EQ(id->text(), IdOf("0011"));
    EXPECT_EQ(window->Chart()->GetCurrentInstrumentCode(), "0011");
    const auto* source =
        dynamic_cast<const VornQtUIComponentMinuteTrendDataSource*>(window->Chart()->GetDataSource());
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->minuteData.currentItems.front().tradingDay, kToday - kDay);
    // The head's date and the chart's times read on the instrument's market's clock.
    EXPECT_EQ(source->staticData.timeZone, CMarketTime::TimeZone(CMarketTime::Zone::China));
    EXPECT_EQ(window->Description()->objectName(), "desc");
    EXPECT_EQ(window->getWidget(HisMinLayout_Chart)->objectName(), "hisMin");
}

TEST_F(HistoryMinuteWindow, ClosingReleasesTheFeedTheChartAndTheWindow)
{
    CGlobalVar::GetInstance()->SetInstrument(instrument_key("HKSE", "0388"));
    QPointer<CHisMinMainWnd> window = new CHisMinMainWnd;
    window->SetHistoryDay(quint64(kToday - 2 * kDay));
    window->show();
    QPointer<CHisMinWnd> chart = window->Chart();
    QPointer<VornQtBridgeDataAndMinuteUI> feed = chart->Feed();
    ASSERT_TRUE(feed);
    ASSERT_TRUE(QTest::qWaitFor([&] { return MinutesShown(*chart) == size_t(kMinutes); }, 10000));

    window->close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.isNull() && chart.isNull() && feed.isNull(); }, 5000));
}

// The chart area with daily bars of 0011.
class HistoryMinuteFromTheChartArea : public HistoryMinuteWindow
{
public:
    void SetUp() override
    {
        HistoryMinuteWindow::SetUp();
        CGlobalVar::GetInstance()->SetInstrument(instrument_key("HKSE", "0011"));
        CStepManager::GetInstance()->GoStep(PageConf{0, 10, 2, 2, 3, 5});
        area = std::make_unique<CTimeKLineWindow>();
        area->resize(900, 600);
        area->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(area.get()));
        CStepManager::GetInstance()->GoStep(PageConf{1, 6, 2, 1, 3, 5});
        chart = area->KLineWindow()->GetKLineChart();
        ASSERT_TRUE(QTest::qWaitFor([&] { return chart->GetDataSource() && chart->GetDataSource()->IsValid(); }, 10000));
    }

    void TearDown() override
    {
        area.reset();
        CStepManager::GetInstance()->GoStep(PageConf{0, 10, 2, 2, 3, 5});
        HistoryMinuteWindow::TearDown();
    }

    void PointAt(const QPoint& at)
    {
        QMouseEvent move(QEvent::MouseMove, at, chart->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(chart, &move);
    }

    std::unique_ptr<CTimeKLineWindow> area;
    VornQtUIComponentKLineTrend* chart = nullptr;
};

// Enter on the day K-line, and the menu's entry, show the day under the cross line in one
// window: the same day again brings it to the front, another day takes its place.
TEST_F(HistoryMinuteFromTheChartArea, EnterAndTheMenuShowTheDayInOneWindowOnTheDayKLineOnly)
{
    const auto enter = [this] { QTest::keyClick(area.get(), Qt::Key_Return); };
    const auto menu = [this] { area->RightMenu()->OpenHistoryMinute(); };
    const struct
    {
        const char* what;
        PageConf step;
        int x;        // the cross line's place, in eighths of the chart's width; 0 off the bars
        std::function<void()> ask;
        int open;     // windows open afterwards
        bool newWindow;
    } cases[] = {
        {"day K-line", {1, 6, 2, 1, 3, 5}, 4, enter, 1, true},
        {"again the same day", {1, 6, 2, 1, 3, 5}, 4, enter, 1, false},
        {"the menu on the same day", {1, 6, 2, 1, 3, 5}, 4, menu, 1, false},
        {"another day", {1, 6, 2, 1, 3, 5}, 6, enter, 1, true},
        {"the menu on a third day", {1, 6, 2, 1, 3, 5}, 2, menu, 1, true},
        {"cross line off the bars", {1, 6, 2, 1, 3, 5}, 0, enter, 1, false},
        {"week K-line", {1, 7, 2, 1, 3, 5}, 4, enter, 1, false},
        {"minute chart", {1, 0, 2, 1, 3, 5}, 4, enter, 1, false},
    };
    QPointer<CHisMinMainWnd> shown;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CStepManager::GetInstance()->GoStep(c.step);
        if (c.step.period != 0) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return chart->GetDataSource() && chart->GetDataSource()->IsValid(); },
                                        10000));
        }
        // The chart lays its bars out when it draws them.
        const QPoint at = c.x > 0 ? QPoint(chart->width() * c.x / 8, chart->height() / 3) : QPoint(1, 1);
        EXPECT_TRUE(QTest::qWaitFor([&] {
            PointAt(at);
            return chart->GetCrossLineKLineDataItemInfo().valid == (c.x > 0);
        }));
        const VornQtUIComponentKLineDataItemInfo bar = chart->GetCrossLineKLineDataItemInfo();
        const QPointer<CHisMinMainWnd> before = shown;
        const QRect placed = before ? before->geometry() : QRect();
        c.ask();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const QList<CHisMinMainWnd*> open = OpenWindows();
        ASSERT_EQ(open.size(), c.open);
        shown = open.first();
        EXPECT_EQ(shown != before, c.newWindow);
        if (c.newWindow) {
            EXPECT_TRUE(before.isNull()) << "the window it replaced is gone";
            EXPECT_EQ(shown->HistoryDay(), quint64(bar.tradingDay));
            if (!placed.isNull()) {
                EXPECT_EQ(shown->geometry(), placed) << "in the place of the one before";
            }
        }
    }
    EXPECT_EQ(shown->Instrument().code, "0011");
}

// The window shows the minutes of the bar's trading day, whatever time the bar carries, and
// opens over the window it comes from.
TEST_F(HistoryMinuteFromTheChartArea, TheWindowOpensOverItsPageWithTheBarsTradingDay)
{
    area->setGeometry(100, 80, 600, 400);
    QApplication::processEvents();
    const QPoint at(chart->width() / 2, chart->height() / 3);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        PointAt(at);
        return chart->GetCrossLineKLineDataItemInfo().valid;
    }));
    const VornQtUIComponentKLineDataItemInfo bar = chart->GetCrossLineKLineDataItemInfo();
    ASSERT_NE(bar.time, bar.tradingDay);
    QTest::keyClick(area.get(), Qt::Key_Return);
    const QList<CHisMinMainWnd*> open = OpenWindows();
    ASSERT_EQ(open.size(), 1);
    CHisMinMainWnd* window = open.first();
    EXPECT_TRUE(QTest::qWaitFor([&] { return MinutesShown(*window->Chart()) == size_t(kMinutes); }, 10000));
    const auto* source = dynamic_cast<const VornQtUIComponentMinuteTrendDataSource*>(window->Chart()->GetDataSource());
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->minuteData.currentItems.front().tradingDay, bar.tradingDay);

    const QRect over = area->frameGeometry();
    const QRect placed = window->frameGeometry();
    const QRect screen = area->screen()->availableGeometry();
    // Centred over the page, as far as the screen lets it.
    const int half = placed.width() / 2;
    EXPECT_NEAR(placed.center().x(), std::clamp(over.center().x(), screen.left() + half, screen.right() - half), 1);
    EXPECT_TRUE(screen.contains(placed) || placed.height() > screen.height())
        << placed.x() << "," << placed.y() << " " << placed.width() << "x" << placed.height();
    EXPECT_GE(placed.top(), screen.top());
}

// In the main window as the user has it: Enter on the day K-line shows the day under the
// cross line, and the keys stay with the K-line, so arrows and Enter step the one window
// through the days.
TEST_F(HistoryMinuteWindow, ArrowsAndEnterStepTheWindowThroughTheDaysOfTheMainWindowsKLine)
{
    CGlobalVar::GetInstance()->SetInstrument(instrument_key("HKSE", "0011"));
    CMainWindow main(nullptr, CMainWindow::Tray::Unavailable);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    CStepManager::GetInstance()->GoStep(PageConf{1, 6, 2, 1, 3, 5});
    auto* area = main.findChild<CTimeKLineWindow*>();
    ASSERT_NE(area, nullptr);
    VornQtUIComponentKLineTrend* chart = area->KLineWindow()->GetKLineChart();
    ASSERT_TRUE(QTest::qWaitFor([&] { return chart->isVisible() && chart->GetDataSource() && chart->GetDataSource()->IsValid(); },
                                10000));

    // The user points at a day and double-clicks it, which pins the cross line there.
    const QPoint at(chart->width() / 2, chart->height() / 3);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        QMouseEvent move(QEvent::MouseMove, at, chart->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(chart, &move);
        return chart->GetCrossLineKLineDataItemInfo().valid;
    }));
    QTest::mouseClick(chart, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(chart, Qt::LeftButton, Qt::NoModifier, at);
    ASSERT_EQ(QApplication::focusWidget(), chart);

    const auto press = [](Qt::Key key) {
        QTest::keyClick(QApplication::focusWidget(), key);
        QCoreApplication::processEvents(); // activations the window system reports, the chart's repaint
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    // Enter, two days one way, one day back: each Enter shows the day under the cross line.
    QList<qint64> days;
    for (const Qt::Key step : {Qt::Key_Return, Qt::Key_Left, Qt::Key_Left, Qt::Key_Right}) {
        SCOPED_TRACE(step);
        if (step != Qt::Key_Return) {
            ASSERT_EQ(QApplication::focusWidget(), chart) << "the K-line keeps the keys";
            press(step);
        }
        days << chart->GetCrossLineKLineDataItemInfo().tradingDay;
        press(Qt::Key_Return);
        const QList<CHisMinMainWnd*> open = OpenWindows();
        ASSERT_EQ(open.size(), 1);
        EXPECT_EQ(open.first()->HistoryDay(), quint64(days.last()));
        // The window comes up under the pointer, which leaves the K-line for it.
        QCursor::setPos(open.first()->geometry().center());
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(chart, &leave);
        EXPECT_TRUE(main.isActiveWindow());
        EXPECT_EQ(QApplication::focusWidget(), chart);
    }
    ASSERT_EQ(days.size(), 4);
    EXPECT_EQ(QSet<qint64>(days.begin(), days.begin() + 3).size(), 3) << "each step a day of its own";
    EXPECT_EQ(days[3], days[1]) << "and back";
    EXPECT_TRUE(QTest::qWaitFor([&] { return MinutesShown(*OpenWindows().first()->Chart()) == size_t(kMinutes); }, 10000));
    CStepManager::GetInstance()->GoStep(PageConf{0, 10, 2, 2, 3, 5});
}

} // namespace
