// The K-line feeder and window on the quote library's real entry object: a loopback quote
// server answers the subscriptions and pushes live bars, a loopback HTTP server serves the
// history pages and the corporate actions.
#include "BridgeFixture.h"
#include "CApiUrlCfg.h"
#include "CBasePositionCostObserver.h"
#include "CGlobalSignal.h"
#include "CGlobalVar.h"
#include "ChartTabBars.h"
#include "CKlineIndicateTabBar.h"
#include "CKlineRequest.h"
#include "CMarketTime.h"
#include "CKLineWindow.h"
#include "CostLineSupport.h"
#include "CPositionCostCenter.h"
#include "CPositionCostObserver.h"
#include "CRightsDataCenter.h"
#include "CRightsMenu.h"
#include "CRightsPopupWnd.h"
#include "CStepManager.h"
#include "CStockDetailHeadToolBar.h"
#include "QuoteApiLoopback.h"
#include "SanitizedWait.h"
#include "VornQtQuoteDataCenter.h"
#include "VornQtUIComponentKLineTrend.h"
#include "VornQtUIComponentKLineTrendDataSource.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMap>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <ctime>
#include <memory>
#include <string>
#include <tuple>

// Stands the test's observer in for the one the account kind would pick.
struct CPositionCostCenterAccess
{
    static void Set(CBasePositionCostObserver* observer) { CPositionCostCenter::GetInstance()->m_observer = observer; }
};

namespace StockDetailTest {
namespace {

using KestTest::HttpRequestRecord;
using KestTest::QuoteRequest;
using KestTest::QuoteTestServer;
using QuoteCenterTest::QuoteApiLoopback;

const QTimeZone kHongKong(8 * 3600);
const QTimeZone kNewYork(QByteArrayLiteral("America/New_York"));

// A bar as the servers send it: trading day, start, close (open, high and low around it).
struct Bar
{
    qint64 day;
    qint64 time;
    double close;
};

qint64 Midnight(const QDate& date, const QTimeZone& zone)
{
    return QDateTime(date, QTime(0, 0), zone).toSecsSinceEpoch();
}

quote::ResponseKline KLineBody(const std::vector<Bar>& bars)
{
    quote::ResponseKline body;
    for (const Bar& bar : bars) {
        quote::Kline* row = body.add_klinedata();
        row->set_tradingday(bar.day);
        row->set_time(bar.time);
        row->set_open(bar.close);
        row->set_high(bar.close + 0.1);
        row->set_low(bar.close - 0.1);
        row->set_close(bar.close);
        row->set_volume(1000);
        row->set_amount(bar.close * 1000);
    }
    return body;
}

// Daily bars of the weekdays from `from` to `to`, newest first, at midnight in `zone`; the
// closes count up from `base` by 0.01 per bar.
std::vector<Bar> Weekdays(const QDate& from, const QDate& to, const QTimeZone& zone, double base)
{
    std::vector<Bar> oldestFirst;
    for (QDate date = from; date <= to; date = date.addDays(1))
        if (date.dayOfWeek() <= 5)
            oldestFirst.push_back({Midnight(date, zone), Midnight(date, zone), base + 0.01 * oldestFirst.size()});
    return std::vector<Bar>(oldestFirst.rbegin(), oldestFirst.rend());
}

QJsonObject Action(qint64 exDate, const char* type, const char* amount, const char* ratio = "")
{
    return QJsonObject{{"ExDateTime", QString::number(exDate)}, {"EventType", type}, {"Amount", amount},
                       {"Ratio", ratio}};
}

class KLineFeedTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        QuoteApiLoopback& loopback = QuoteApiLoopback::Instance();
        QuoteTestServer& server = loopback.server();
        server.setAnswer(vexaproto::Msg_Quotation_ReqStatic, [](const QuoteRequest& r) {
            if (r.sub() == quote::SubOff)
                return QList<QByteArray>{QuoteTestServer::reply(r, quote::ResponseStatic())};
            return QList<QByteArray>{QuoteTestServer::reply(r, BridgeTesting::StaticBody(r.instrument(), "测试股份"))};
        });
        server.setAnswer(vexaproto::Msg_Quotation_ReqStatistics, [](const QuoteRequest& r) {
            if (r.sub() == quote::SubOff)
                return QList<QByteArray>{QuoteTestServer::reply(r, quote::ResponseStatistics())};
            return QList<QByteArray>{QuoteTestServer::reply(r, BridgeTesting::StatisticsBody(BridgeTesting::kToday, 10))};
        });
        server.setAnswer(vexaproto::Msg_Quotation_ReqKline, [](const QuoteRequest& r) {
            if (r.sub() == quote::SubOff)
                return QList<QByteArray>{QuoteTestServer::reply(r, quote::ResponseKline())};
            return QList<QByteArray>{QuoteTestServer::reply(r, KLineBody(s_live.value(r.instrument())))};
        });
        // The rights service of the feeder's own registry lives on the loopback web server.
        CApiUrlCfg::GetInstance()->LoadFromData(
            QJsonDocument(QJsonObject{{"Rights", QJsonObject{{"domain", loopback.web().baseUrl() + "/Rights"},
                                                             {"api", QJsonObject{{"dividends", "/dividends"}}}}}})
                .toJson());
        CRightsDataCenter::GetInstance();
        CApiUrlCfg::GetInstance()->Reload();
    }

    void SetUp() override
    {
        ASSERT_TRUE(QuoteApiLoopback::WaitConnected());
        center()->ClearLocalDisckCache();
        s_live.clear();
        s_pages.clear();
        s_delays.clear();
        s_dividends = QJsonArray();
        web().route("GET", "/v1/http", [](const HttpRequestRecord& r) { return HistoryPage(r); });
        web().route("GET", "/Rights/dividends", [](const HttpRequestRecord&) {
            return KestTest::HttpReply::json(QJsonDocument(QJsonObject{{"data", s_dividends}}).toJson());
        });
        web().clearRequests();
        CRightsStrategy::SetRightsMode(RIGHTS_MODE_NONE);
        GoStep(6);
        MakeWidgets();
    }

    void TearDown() override
    {
        DropWidgets();
        CRightsStrategy::SetRightsMode(RIGHTS_MODE_NONE);
        QCoreApplication::processEvents();
    }

    static void GoStep(int chartPeriod)
    {
        PageConf step;
        step.pageType = 1;
        step.period = chartPeriod;
        CStepManager::GetInstance()->GoStep(step);
    }

    void MakeWidgets()
    {
        headToolBar = std::make_unique<CStockDetailHeadToolBar>();
        indicators = std::make_unique<CKlineIndicateTabBar>();
        window = std::make_unique<CKLineWindow>();
        window->resize(820, 420);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        feeder = std::make_unique<CKlineRequest>();
        feeder->SetChart(window->GetKLineChart(), indicators.get(), headToolBar.get());
        quotes().clearRequests();
    }

    void DropWidgets()
    {
        feeder.reset();
        window.reset();
        indicators.reset();
        headToolBar.reset();
        QCoreApplication::processEvents();
    }

    static QuoteTestServer& quotes() { return QuoteApiLoopback::Instance().server(); }
    static KestTest::HttpTestServer& web() { return QuoteApiLoopback::Instance().web(); }
    static VornQtQuoteDataCenter* center() { return QuoteApiLoopback::center(); }

    // The bars of the service type's page whose stamp is not after the asked end, newest
    // first, at most the asked number; after the service type's delay unless one is given.
    static KestTest::HttpReply HistoryPage(const HttpRequestRecord& r, int delayMs = -1)
    {
        const QString serviceType = BridgeTesting::QueryText(r, "servicetype");
        const bool byDay = QStringList{"DAY", "WEEK", "MONTH", "YEAR"}.contains(BridgeTesting::QueryText(r, "period"));
        const qint64 end = BridgeTesting::QueryNumber(r, "endtime");
        const qint64 limit = -BridgeTesting::QueryNumber(r, "limit");
        std::vector<Bar> page;
        for (const Bar& bar : s_pages.value(serviceType))
            if ((byDay ? bar.day : bar.time) <= end && qint64(page.size()) < limit)
                page.push_back(bar);
        return BridgeTesting::HistoryReply(KLineBody(page), delayMs >= 0 ? delayMs : s_delays.value(serviceType));
    }

    // Shows the instrument as the quote lists do and waits for the feeder's K-line subscription.
    void Select(const QString& exchange, const std::string& code)
    {
        CGlobalVar::GetInstance()->SetInstrument(instrument_key(exchange, QString::fromStdString(code)));
        ASSERT_TRUE(quotes().waitFor([&](const QuoteRequest& r) {
            return r.msgId == vexaproto::Msg_Quotation_ReqKline && r.sub() == quote::SubOn && r.instrument() == code;
        }));
        Barrier();
    }

    void Push(const std::string& code, const std::vector<Bar>& bars)
    {
        const QList<QuoteRequest> subscribes = quotes().requests([&](const QuoteRequest& r) {
            return r.msgId == vexaproto::Msg_Quotation_ReqKline && r.sub() == quote::SubOn && r.instrument() == code;
        });
        ASSERT_FALSE(subscribes.isEmpty());
        const quote::ResponseKline body = KLineBody(bars);
        quotes().send(QuoteTestServer::envelope(subscribes.last().reqId, vexaproto::Msg_Quotation_RspKline, &body),
                      subscribes.last().connectionId);
        Barrier();
    }

    void Barrier()
    {
        BridgeTesting::DeliveryBarrier(*center(), "KLINE" + std::to_string(++s_markers));
        QCoreApplication::processEvents();
    }

    const std::list<VornQtUIComponentInstrumentKLineDataItem>& Bars(ERightsMode mode) const
    {
        return feeder->GetDataSource(mode)->kLineData.items;
    }
    QList<double> Closes(ERightsMode mode) const
    {
        QList<double> closes;
        for (const auto& bar : Bars(mode))
            closes << bar.closePrice;
        return closes;
    }
    // The exchange-zone dates of the marked bars.
    QStringList Marked(const QTimeZone& zone) const
    {
        QStringList dates;
        for (const auto& bar : Bars(CRightsStrategy::GetRightsMode()))
            if (bar.hasDividend)
                dates << QDateTime::fromSecsSinceEpoch(bar.tradingDay, zone).toString("yyyy-MM-dd");
        return dates;
    }
    static bool WaitFor(const std::function<bool()>& done, int timeoutMs = 10000)
    {
        // The history pages come through the loopback server, several times slower in the
        // sanitized build beside other runs.
        return QTest::qWaitFor(done, KestTest::SanitizedWait(timeoutMs, 6));
    }

    static QMap<std::string, std::vector<Bar>> s_live;
    static QMap<QString, std::vector<Bar>> s_pages;
    static QMap<QString, int> s_delays;
    static QJsonArray s_dividends;
    static int s_markers;

    std::unique_ptr<CStockDetailHeadToolBar> headToolBar;
    std::unique_ptr<CKlineIndicateTabBar> indicators;
    std::unique_ptr<CKLineWindow> window;
    std::unique_ptr<CKlineRequest> feeder;
};

QMap<std::string, std::vector<Bar>> KLineFeedTest::s_live;
QMap<QString, std::vector<Bar>> KLineFeedTest::s_pages;
QMap<QString, int> KLineFeedTest::s_delays;
QJsonArray KLineFeedTest::s_dividends;
int KLineFeedTest::s_markers = 0;

const QDate kFri(2024, 3, 8);

struct OverlapCase
{
    const char* name;
    int chartPeriod;
    std::vector<Bar> live;
    std::vector<Bar> page; // newest first
    QList<double> closes;  // oldest first, after the page
};

// Day and longer periods tell bars apart by trading day, shorter ones by start time: only
// bars older than every bar shown are put in front, and the shown ones stay.
TEST_F(KLineFeedTest, HistoryPagesAddOnlyOlderBars)
{
    const qint64 fri = Midnight(kFri, kHongKong);
    const qint64 thu = fri - 86400;
    const qint64 open = fri + 34200;
    const std::vector<OverlapCase> cases = {
        {"day",
         6,
         {{fri, open, 10.0}},
         // The page's Friday bar starts elsewhere but is the same day: left out.
         {{fri, fri, 9.0}, {thu, thu, 8.0}, {thu - 86400, thu - 86400, 7.0}},
         {7.0, 8.0, 10.0}},
        {"one minute",
         1,
         {{fri, open, 10.0}, {fri, open + 60, 10.1}},
         // The same trading day, earlier minutes: put in front; the same minute: left out.
         {{fri, open, 9.0}, {fri, open - 60, 8.0}, {fri, open - 120, 7.0}},
         {7.0, 8.0, 10.0, 10.1}},
    };
    for (const OverlapCase& c : cases) {
        SCOPED_TRACE(c.name);
        s_live["0700"] = c.live;
        s_pages["KLINE"] = c.page;
        GoStep(c.chartPeriod);
        feeder->OnStepChange(CStepManager::GetInstance()->GetCurStep());
        Select("HKSE", "0700");
        ASSERT_TRUE(WaitFor([&] { return Closes(RIGHTS_MODE_NONE) == c.closes; })) << Closes(RIGHTS_MODE_NONE).size();
        EXPECT_EQ(window->GetKLineChart()->GetDataSource(), feeder->GetDataSource(RIGHTS_MODE_NONE));
        DropWidgets();
        MakeWidgets();
    }
}

struct FallbackCase
{
    QString exchange;
    std::string code;
    int chartPeriod;
    int period;    // the quote protocol's period subscribed
    int markedTab; // the period tab marked afterwards
};

// The tab marked is always the period drawn: also after a mainland instrument fell back to
// one minute and a Hong Kong one, shown next on the same step, draws the step's period again.
TEST_F(KLineFeedTest, MainlandThirtyMinutesAndYearsFallBackToOneMinute)
{
    const std::vector<FallbackCase> cases = {
        {"SH", "600000", 4, 1, 1},
        {"SZ", "000002", 9, 1, 1},
        {"HKSE", "0005", 4, 5, 4},
        {"SH", "600000", 6, 10, 6},
    };
    const QMap<int, int> tabOfPeriod = {{1, 1}, {5, 4}, {10, 6}, {15, 9}};
    for (const FallbackCase& c : cases) {
        SCOPED_TRACE(c.exchange.toStdString() + " " + std::to_string(c.chartPeriod));
        GoStep(c.chartPeriod);
        headToolBar->SelectPeriodTab(0);
        Select(c.exchange, c.code);
        // The quote center's own K-line object subscribes beside the feeder, with a period of its own.
        QList<qint64> periods;
        for (const QuoteRequest& r : quotes().requests())
            if (r.msgId == vexaproto::Msg_Quotation_ReqKline && r.sub() == quote::SubOn && r.instrument() == c.code)
                periods << r.number("Period");
        EXPECT_TRUE(periods.contains(c.period)) << periods.size();
        EXPECT_EQ(feeder->GetPeriod(), c.period);
        EXPECT_EQ(window->GetKLineChart()->GetCurrentPeriod(), c.period);
        EXPECT_EQ(headToolBar->PeriodTabs()->CurrentId(), c.markedTab);
        CGlobalVar::GetInstance()->SetInstrument(instrument_key("HKSE", "0001"));
        Barrier();
        EXPECT_EQ(headToolBar->PeriodTabs()->CurrentId(), tabOfPeriod.value(feeder->GetPeriod(), -1))
            << "Hong Kong after it draws period " << feeder->GetPeriod();
        EXPECT_EQ(window->GetKLineChart()->GetCurrentPeriod(), feeder->GetPeriod());
        quotes().clearRequests();
    }
}

// A live bar goes into all three sources, replacing the bar of its time; the backward
// mode's daily bar comes back over every action, the latest first.
TEST_F(KLineFeedTest, LiveBarsGoIntoEverySourceAndAreAdjustedBackward)
{
    const qint64 fri = Midnight(kFri, kHongKong);
    s_live["0700"] = {{fri, fri, 10.0}};
    // A split one into two on Wednesday 28 February, a dividend of 0.5 on Saturday 2 March,
    // and an announced dividend of 1 going ex on Monday 11 March, after Friday's bar.
    s_dividends = {Action(Midnight(QDate(2024, 2, 28), kHongKong), "Split", "", "1-2"),
                   Action(Midnight(QDate(2024, 3, 2), kHongKong), "NormEnvidiends", "0.5"),
                   Action(Midnight(QDate(2024, 3, 11), kHongKong), "NormEnvidiends", "1")};
    Select("HKSE", "0700");
    ASSERT_TRUE(WaitFor([] { return CRightsDataCenter::GetInstance()->GetDividends(instrument_key("HKSE", "0700")); }));
    Push("0700", {{fri, fri, 10.2}});
    for (ERightsMode mode : {RIGHTS_MODE_NONE, RIGHTS_MODE_FORWARD})
        EXPECT_EQ(Closes(mode), QList<double>{10.2}) << mode;
    // By hand: (10.2 + 0.5) for the dividend, then × 2 for the split.
    ASSERT_EQ(Closes(RIGHTS_MODE_BACKWARD).size(), 1);
    EXPECT_NEAR(Closes(RIGHTS_MODE_BACKWARD).first(), 21.4, 1e-9);
    EXPECT_NEAR(Bars(RIGHTS_MODE_BACKWARD).front().highestPrice, (10.3 + 0.5) * 2, 1e-9);

    // A bar of the next minute's day goes after it; a restatement from an earlier time
    // replaces what follows. Monday's bar is the ex-date's own: the new dividend applies.
    Push("0700", {{fri + 86400 * 3, fri + 86400 * 3, 11.0}});
    EXPECT_EQ(Closes(RIGHTS_MODE_NONE), (QList<double>{10.2, 11.0}));
    ASSERT_EQ(Closes(RIGHTS_MODE_BACKWARD).size(), 2);
    EXPECT_NEAR(Closes(RIGHTS_MODE_BACKWARD).first(), 21.4, 1e-9);
    EXPECT_NEAR(Closes(RIGHTS_MODE_BACKWARD).last(), (11.0 + 1 + 0.5) * 2, 1e-9);
    Push("0700", {{fri, fri, 9.9}});
    EXPECT_EQ(Closes(RIGHTS_MODE_FORWARD), QList<double>{9.9});
    EXPECT_NEAR(Closes(RIGHTS_MODE_BACKWARD).first(), 20.8, 1e-9);
}

// After a switch of mode the series starts again from the latest bar with the new mode's
// history; a page of the old mode that comes late is dropped.
TEST_F(KLineFeedTest, ModeSwitchRebuildsAndDropsPagesOfTheOldMode)
{
    const qint64 fri = Midnight(kFri, kHongKong);
    s_live["0700"] = {{fri, fri, 10.0}};
    s_pages["KLINE"] = Weekdays(QDate(2024, 2, 26), QDate(2024, 3, 7), kHongKong, 5.0);
    s_pages["KLINEB"] = Weekdays(QDate(2024, 2, 26), QDate(2024, 3, 7), kHongKong, 8.0);
    s_delays["KLINE"] = 800;
    Select("HKSE", "0700");
    ASSERT_TRUE(WaitFor([] {
        for (const HttpRequestRecord& r : web().requests())
            if (BridgeTesting::QueryText(r, "servicetype") == "KLINE")
                return true;
        return false;
    }));
    CRightsStrategy::SetRightsMode(RIGHTS_MODE_FORWARD);
    emit CGlobalSignal::GetInstance()->Signal_ChangeRights();
    ASSERT_TRUE(WaitFor([&] { return Bars(RIGHTS_MODE_FORWARD).size() == 10; }));
    EXPECT_EQ(Closes(RIGHTS_MODE_FORWARD).first(), 8.0);
    EXPECT_EQ(Closes(RIGHTS_MODE_FORWARD).last(), 10.0);
    EXPECT_EQ(window->GetKLineChart()->GetDataSource(), feeder->GetDataSource(RIGHTS_MODE_FORWARD));
    // The old (slow) page has come by now and changed nothing.
    QTest::qWait(1200);

    EXPECT_EQ(Bars(RIGHTS_MODE_FORWARD).size(), 10u);
    EXPECT_EQ(Bars(RIGHTS_MODE_NONE).size(), 1u);
}

// A K-line subscription that answers no bar still shows the newest history page, also when
// the ex-rights mode changes before any live bar came.
TEST_F(KLineFeedTest, WithoutLiveBarsTheNewestHistoryPageIsShown)
{
    s_pages["KLINE"] = Weekdays(QDate(2024, 2, 26), QDate(2024, 3, 7), kHongKong, 5.0);
    s_pages["KLINEB"] = Weekdays(QDate(2024, 2, 26), QDate(2024, 3, 7), kHongKong, 8.0);
    for (const bool switchMode : {false, true}) {
        SCOPED_TRACE(switchMode ? "mode switched before any bar" : "no live bar");
        const std::string code = switchMode ? "0002" : "0003";
        Select("HKSE", code);
        ERightsMode mode = RIGHTS_MODE_NONE;
        if (switchMode) {
            mode = RIGHTS_MODE_FORWARD;
            CRightsStrategy::SetRightsMode(mode);
            emit CGlobalSignal::GetInstance()->Signal_ChangeRights();
        }
        ASSERT_TRUE(WaitFor([&] { return Bars(mode).size() == 9; })) << Bars(mode).size();
        EXPECT_EQ(Closes(mode).first(), switchMode ? 8.0 : 5.0);
        EXPECT_EQ(window->GetKLineChart()->GetDataSource(), feeder->GetDataSource(mode));
        CRightsStrategy::SetRightsMode(RIGHTS_MODE_NONE);
        DropWidgets();
        MakeWidgets();
    }
}

// An earlier page asked for before a round trip of period, mode or instrument, and answered
// after it, belongs to the series that asked: the new series shows its own newest page and
// no hole.
TEST_F(KLineFeedTest, APageAskedBeforeARoundTripIsLeftOut)
{
    const qint64 fri = Midnight(kFri, kHongKong);
    const std::vector<Bar> history = Weekdays(QDate(2021, 6, 1), QDate(2024, 3, 7), kHongKong, 1.0);
    ASSERT_GT(history.size(), size_t(CKlineRequest::kHistoryPageSize));
    struct Case
    {
        const char* name;
        std::function<void()> roundTrip;
    };
    const auto step = [this](int chartPeriod) {
        GoStep(chartPeriod);
        feeder->OnStepChange(CStepManager::GetInstance()->GetCurStep());
    };
    const auto mode = [](ERightsMode to) {
        CRightsStrategy::SetRightsMode(to);
        emit CGlobalSignal::GetInstance()->Signal_ChangeRights();
    };
    const Case cases[] = {
        {"period", [&] { step(7); step(6); }},
        {"mode", [&] { mode(RIGHTS_MODE_FORWARD); mode(RIGHTS_MODE_NONE); }},
        {"instrument",
         [&] {
             quotes().clearRequests();
             Select("HKSE", "0005");
             quotes().clearRequests();
             Select("HKSE", "0700");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s_live["0700"] = {{fri, fri, 10.0}};
        // Pages come at once until the round trip; then an earlier page takes 600 ms and a
        // newest page 1200 ms.
        const auto slow = std::make_shared<std::atomic<bool>>(false);
        web().route("GET", "/v1/http", [slow](const HttpRequestRecord& r) {
            const bool newest = BridgeTesting::QueryNumber(r, "endtime") > Midnight(kFri, kHongKong);
            return HistoryPage(r, !*slow ? 0 : newest ? 1200 : 600);
        });
        s_pages["KLINE"] = history;
        s_pages["KLINEB"] = history;
        web().clearRequests();
        Select("HKSE", "0700");
        const size_t newest = size_t(CKlineRequest::kHistoryPageSize) + 1;
        ASSERT_TRUE(WaitFor([&] { return Bars(RIGHTS_MODE_NONE).size() == newest; })) << Bars(RIGHTS_MODE_NONE).size();
        *slow = true;
        web().clearRequests();
        // The earlier page goes out once no page of the key is on its way (the quote
        // center's own K-line object asks for the newest page too).
        const auto earlierAsked = [fri] {
            for (const HttpRequestRecord& r : web().requests())
                if (r.path == "/v1/http" && BridgeTesting::QueryNumber(r, "endtime") < fri)
                    return true;
            return false;
        };
        ASSERT_TRUE(WaitFor([&] {
            feeder->GetEarlierHisKLine();
            return earlierAsked();
        }));
        center()->ClearLocalDisckCache();
        c.roundTrip();
        ASSERT_TRUE(WaitFor([&] { return Bars(RIGHTS_MODE_NONE).size() >= newest; })) << Bars(RIGHTS_MODE_NONE).size();
        // By now the earlier page has come, and the newest page of the new series.
        QTest::qWait(300);
        ASSERT_EQ(Bars(RIGHTS_MODE_NONE).size(), newest);
        const QList<double> closes = Closes(RIGHTS_MODE_NONE);
        EXPECT_EQ(closes.last(), 10.0);
        EXPECT_NEAR(closes[closes.size() - 2], history.front().close, 1e-9) << "the newest page ends before the live bar";
        EXPECT_NEAR(closes.first(), history[CKlineRequest::kHistoryPageSize - 1].close, 1e-9);
        DropWidgets();
        CGlobalVar::GetInstance()->SetInstrument(instrument_key("HKSE", "0001"));
        center()->ClearLocalDisckCache();
        MakeWidgets();
    }
}

// An action on a day without trading marks the next bar, also when no bar of the page falls
// on an action's own day; resting on that bar shows the action's own date.
TEST_F(KLineFeedTest, ActionOnADayWithoutTradingMarksTheNextBar)
{
    const qint64 fri = Midnight(kFri, kHongKong);
    s_live["0700"] = {{fri, fri, 10.0}};
    s_pages["KLINE"] = Weekdays(QDate(2024, 2, 26), QDate(2024, 3, 7), kHongKong, 9.0);
    const qint64 saturday = Midnight(QDate(2024, 3, 2), kHongKong);
    s_dividends = {Action(saturday, "NormEnvidiends", "0.5")};
    Select("HKSE", "0700");
    ASSERT_TRUE(WaitFor([&] { return Marked(kHongKong) == QStringList{"2024-03-04"}; })) << Marked(kHongKong).join(",").toStdString();
    const qint64 monday = Midnight(QDate(2024, 3, 4), kHongKong);
    EXPECT_EQ(CRightsDataCenter::GetInstance()->GetEventDays(), (std::map<long long, long long>{{monday, saturday}}));

    window->sltShowRightsEvent(QPoint(200, 200), monday);
    CRightsPopupWnd* popup = window->GetRightsPopup();
    ASSERT_TRUE(popup);
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ(popup->findChild<QLabel*>("dateTime")->text(), "2024-03-02");
    const QList<QLabel*> events = popup->findChildren<QLabel*>("event");
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events.first()->text(), "普通派息：1股派0.5港元");
    // Leaving the mark closes it.
    window->sltShowRightsEvent(QPoint(0, 0), -1);
    EXPECT_FALSE(window->GetRightsPopup());
}

struct ZoneCase
{
    const char* machineZone;
    QString exchange;
    std::string code;
    QTimeZone zone;
};

// The marks and the popup's date come from the exchange's calendar, whatever zone the
// machine is in.
TEST_F(KLineFeedTest, MarksAreTheSameInEveryMachineZone)
{
    const std::vector<ZoneCase> cases = {
        {"Asia/Hong_Kong", "HKSE", "0700", kHongKong},
        {"America/Los_Angeles", "HKSE", "0700", kHongKong},
        {"Asia/Hong_Kong", "NASDAQ", "AAPL", kNewYork},
        {"America/Los_Angeles", "NASDAQ", "AAPL", kNewYork},
    };
    const QByteArray saved = qgetenv("TZ");
    for (const ZoneCase& c : cases) {
        SCOPED_TRACE(std::string(c.machineZone) + " " + c.code);
        qputenv("TZ", c.machineZone);
        tzset();
        center()->ClearLocalDisckCache();
        const qint64 fri = Midnight(kFri, c.zone);
        s_live[c.code] = {{fri, fri, 10.0}};
        s_pages["KLINE"] = Weekdays(QDate(2024, 2, 19), QDate(2024, 3, 7), c.zone, 9.0);
        s_dividends = {Action(Midnight(QDate(2024, 2, 28), c.zone), "Split", "", "1-2"),
                       Action(Midnight(QDate(2024, 3, 2), c.zone), "NormEnvidiends", "0.5")};
        Select(c.exchange, c.code);
        EXPECT_TRUE(WaitFor([&] { return Marked(c.zone) == QStringList{"2024-02-28", "2024-03-04"}; }))
            << Marked(c.zone).join(",").toStdString();
        window->sltShowRightsEvent(QPoint(200, 200), Midnight(QDate(2024, 3, 4), c.zone));
        ASSERT_TRUE(window->GetRightsPopup());
        EXPECT_EQ(window->GetRightsPopup()->findChild<QLabel*>("dateTime")->text(), "2024-03-02");
        DropWidgets();
        CGlobalVar::GetInstance()->SetInstrument(instrument_key("HKSE", "0001"));
        MakeWidgets();
    }
    if (saved.isEmpty())
        qunsetenv("TZ");
    else
        qputenv("TZ", saved);
    tzset();
}

// The chart reads its bars' times on the shown instrument's market's clock: New York for
// AAPL, UTC+8 for Hong Kong, on every period and in every rights mode.
TEST_F(KLineFeedTest, TheChartsClockIsTheShownMarkets)
{
    for (const int chartPeriod : {1, 6}) {
        GoStep(chartPeriod);
        for (const auto& [exchange, code, zone] :
             {std::tuple{"NASDAQ", "AAPL", CMarketTime::Zone::NewYork}, std::tuple{"HKSE", "0700", CMarketTime::Zone::China}}) {
            SCOPED_TRACE(std::to_string(chartPeriod) + " " + code);
            Select(QString::fromLatin1(exchange), code);
            for (const ERightsMode mode : {RIGHTS_MODE_NONE, RIGHTS_MODE_FORWARD, RIGHTS_MODE_BACKWARD})
                EXPECT_EQ(feeder->GetDataSource(mode)->staticData.timeZone, CMarketTime::TimeZone(zone)) << mode;
        }
        CGlobalVar::GetInstance()->SetInstrument(instrument_key("HKSE", "0001"));
    }
}

struct EventText
{
    ERigthsEventType type;
    CRspDividends::StDividend event;
    QString exchange;
    QString text;
};

CRspDividends::StDividend Fields(const char* amount, const char* ratio, const char* presentFrom, const char* presentTo,
                                 const char* supplyFrom = "", const char* supplyTo = "", const char* supplyValue = "")
{
    CRspDividends::StDividend event;
    event.Amount = amount;
    event.Ratio = ratio;
    event.PresentFrom = presentFrom;
    event.PresentTo = presentTo;
    event.SupplyFrom = supplyFrom;
    event.SupplyTo = supplyTo;
    event.SupplyValue = supplyValue;
    return event;
}

TEST_F(KLineFeedTest, PopupTextsPerEventType)
{
    const std::vector<EventText> cases = {
        {RIGHTS_NORM_DIVIDEND, Fields("0.2", "", "", ""), "NASDAQ", "普通派息：1股派0.2美元"},
        {RIGHTS_NORM_DIVIDEND, Fields("0.2", "", "", ""), "SH", "普通派息：1股派0.2"},
        {RIGHTS_SPEC_DIVIDEND, Fields("1.50", "", "", ""), "HKSE", "特别派息：1股派1.50港元(特别)"},
        {RIGHTS_PRESENT_STOCK, Fields("", "", "10", "3"), "HKSE", "送股：10股送3股"},
        {RIGHTS_SUPPLY_STOCK, Fields("", "", "", "", "10", "2", "8.5"), "HKSE", "供股：10股供2股@8.5港元"},
        {RIGHTS_SUPPLY_PRESENT, Fields("", "", "5", "1"), "HKSE", "供股送股：每供5股送1股"},
        {RIGHTS_SPLIT, Fields("", "1-10", "", ""), "HKSE", "拆股：1股拆10股"},
        {RIGHTS_SPLIT, Fields("", "10-1", "", ""), "HKSE", "合股：10股合1股"},
        {RIGHTS_SPLIT, Fields("", "2-2", "", ""), "HKSE", "合股：2股合2股"},
        {RIGHTS_SPLIT, Fields("", "5", "", ""), "HKSE", ""},
        {ERigthsEventType(8), Fields("1", "", "", ""), "HKSE", ""},
    };
    for (const EventText& c : cases)
        EXPECT_EQ(CRightsPopupWnd::FormatEvent(c.type, c.event, CRightsPopupWnd::CurrencyOf(c.exchange)), c.text)
            << c.text.toStdString();

    // The popup of a date: its date, then its events in type order, texts as received.
    const qint64 date = Midnight(QDate(2024, 2, 9), kNewYork);
    CRightsDataCenter::Dividends dividends;
    dividends[date][RIGHTS_SPLIT] = Fields("", "1-4", "", "");
    dividends[date][RIGHTS_NORM_DIVIDEND] = Fields("0.24", "", "", "");
    dividends[date][RIGHTS_SPEC_DIVIDEND] = Fields("<b>1</b>", "", "", "");
    CGlobalVar::GetInstance()->SetInstrument(instrument_key("NASDAQ", "AAPL"));
    CRightsDataCenter::GetInstance()->SetDividends(instrument_key("NASDAQ", "AAPL"), dividends);
    CRightsPopupWnd popup(date);
    EXPECT_TRUE(popup.windowFlags().testFlag(Qt::Tool) && popup.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(popup.findChild<QLabel*>("dateTime")->text(), "2024-02-09");
    QStringList lines;
    for (QLabel* line : popup.findChildren<QLabel*>("event")) {
        EXPECT_EQ(line->textFormat(), Qt::PlainText);
        lines << line->text();
    }
    EXPECT_EQ(lines, (QStringList{"普通派息：1股派0.24美元", "特别派息：1股派<b>1</b>美元(特别)", "拆股：1股拆4股"}));
    // A date without events shows the date alone.
    CRightsPopupWnd bare(date + 86400);
    EXPECT_EQ(bare.findChild<QLabel*>("dateTime")->text(), "2024-02-10");
    EXPECT_TRUE(bare.findChildren<QLabel*>("event").isEmpty());
}

// The menu marks the current mode; choosing it again announces nothing, choosing another
// sets the mode and the button and announces it once; the reset announces nothing.
TEST_F(KLineFeedTest, RightsMenuSetsTheModeAndAnnouncesOnlyChanges)
{
    auto* button = window->findChild<QPushButton*>("rightsBtn");
    ASSERT_TRUE(button);
    EXPECT_EQ(button->text(), "不复权");
    EXPECT_GE(button->x(), window->width() / 2) << "the button sits on the right";
    QSignalSpy announced(CGlobalSignal::GetInstance(), &CGlobalSignal::Signal_ChangeRights);
    auto choose = [&](int index, QStringList* texts = nullptr, QList<bool>* marked = nullptr) {
        std::unique_ptr<CRightsMenu> menu(window->CreateRightsMenu());
        menu->setAttribute(Qt::WA_DeleteOnClose, false);
        const QList<QAction*> actions = menu->actions();
        for (QAction* action : actions) {
            if (texts)
                *texts << action->text();
            if (marked)
                *marked << action->isIconVisibleInMenu();
        }
        EXPECT_EQ(menu->pos().x() + menu->sizeHint().width(), button->mapToGlobal(QPoint(button->width(), 0)).x());
        EXPECT_EQ(menu->pos().y(), button->mapToGlobal(QPoint(0, button->height())).y());
        actions.at(index)->trigger();
    };
    QStringList texts;
    QList<bool> marked;
    choose(0, &texts, &marked);
    EXPECT_EQ(texts, (QStringList{"不复权", "前复权", "后复权"}));
    EXPECT_EQ(marked, (QList<bool>{true, false, false}));
    EXPECT_EQ(announced.count(), 0);

    marked.clear();
    choose(2);
    EXPECT_EQ(CRightsStrategy::GetRightsMode(), RIGHTS_MODE_BACKWARD);
    EXPECT_EQ(button->text(), "后复权");
    EXPECT_EQ(announced.count(), 1);
    choose(2, nullptr, &marked);
    EXPECT_EQ(marked, (QList<bool>{false, false, true}));
    EXPECT_EQ(announced.count(), 1);

    window->ResetRights();
    EXPECT_EQ(CRightsStrategy::GetRightsMode(), RIGHTS_MODE_NONE);
    EXPECT_EQ(button->text(), "不复权");
    EXPECT_EQ(announced.count(), 1);
}

// The standard account's real observer against its portfolio: the daily K-line draws the
// line at the average cost of the shown instrument's position.
TEST_F(KLineFeedTest, TheObserversAverageCostReachesTheKLineChart)
{
    ServePortfolio(web(), QJsonArray{QJsonObject{{"symbol", "00756"}, {"exchange", "HKEX"}, {"avg_cost", "10.05"}}});
    CPositionCostObserver observer;
    CPositionCostCenterAccess::Set(&observer);
    // The feeder follows the center's observer from its making on.
    DropWidgets();
    MakeWidgets();
    s_live["0756"] = Weekdays(kFri.addDays(-20), kFri, kHongKong, 10.0);
    Select("HKSE", "0756");
    auto drawn = [&] { return feeder->GetDataSource(CRightsStrategy::GetRightsMode())->hasPositionCost; };
    EXPECT_TRUE(WaitFor(drawn));
    EXPECT_EQ(feeder->GetDataSource(CRightsStrategy::GetRightsMode())->positionCost, 10.05);
    EXPECT_TRUE(WaitFor([&] { return CostRows(window->GetKLineChart()) >= 1; }));
    CPositionCostCenterAccess::Set(nullptr);
    DropWidgets();
    MakeWidgets();
}

} // namespace
} // namespace StockDetailTest
