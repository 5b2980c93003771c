/*
 * Runs the minute window and its feeder against loopback quote and history servers. Canned answers
 * are installed once per suite, and later minutes are injected by the test itself. A typical test
 * calls Select to subscribe, Push to answer the recorded subscription, then Barrier before reading
 * the feeder's source. The servers and their request logs outlive a single test, so SetUp and
 * TearDown put the shared answers and logs back to a known state.
 */
#include "MinuteFeedWorld.h"

#include "CGlobalVar.h"
#include "CStepManager.h"
#include "QuoteApiLoopback.h"
#include "VornQtQuoteDataCenter.h"
#include "VornQtUIComponentMinuteTrend.h"
#include "VornQtUIComponentMinuteTrendDataSource.h"

#include <QCoreApplication>
#include <QMap>
#include <QTest>

namespace StockDetailTest {

namespace {

using KestTest::HttpRequestRecord;
using KestTest::QuoteRequest;
using KestTest::QuoteTestServer;
using QuoteCenterTest::QuoteApiLoopback;

// An id outside the table gives a null QString, which Trail relies on to drop requests of other
// kinds.
QString KindOf(int requestMsgId)
{
    static const QMap<int, QString> kinds = {
        {vexaproto::Msg_Quotation_ReqStatistics, "statistics"},
        {vexaproto::Msg_Quotation_ReqStatic, "static"},
        {vexaproto::Msg_Quotation_ReqDyna, "dyna"},
        {vexaproto::Msg_Quotation_ReqMin, "min"},
    };
    return kinds.value(requestMsgId);
}

} // namespace

int MinuteFeedWorld::s_markers = 0;

void MinuteFeedWorld::SetUpTestSuite()
{
    QuoteApiLoopback& loopback = QuoteApiLoopback::Instance();
    QuoteTestServer& server = loopback.server();
    server.setAnswer(vexaproto::Msg_Quotation_ReqStatic, [](const QuoteRequest& r) {
        if (r.sub() == quote::SubOff)
            return QList<QByteArray>{QuoteTestServer::reply(r, quote::ResponseStatic())};
        // Static data is built from the requested instrument, so any code a test picks gets an
        // answer. An unsubscribe is answered above with an empty body of the same type.
        return QList<QByteArray>{QuoteTestServer::reply(r, BridgeTesting::StaticBody(r.instrument(), "测试股份"))};
    });
    // An empty code holds nothing back, so every statistics subscription is answered from the
    // start.
    HoldStatistics(std::string());
    server.setAnswer(vexaproto::Msg_Quotation_ReqDyna, [](const QuoteRequest& r) {
        if (r.sub() == quote::SubOff)
            return QList<QByteArray>{QuoteTestServer::reply(r, quote::ResponseDyna())};
        return QList<QByteArray>{QuoteTestServer::reply(r, BridgeTesting::DynaBody(10.05, 10.3, 9.9, 3000, 30150))};
    });
    server.answerWith(vexaproto::Msg_Quotation_ReqMin, quote::ResponseMin());
}

void MinuteFeedWorld::HoldStatistics(const std::string& code)
{
    // The lambda captures the code by value because it stays installed on the server after this
    // call returns.
    quotes().setAnswer(vexaproto::Msg_Quotation_ReqStatistics, [code](const QuoteRequest& r) {
        if (r.sub() == quote::SubOff)
            return QList<QByteArray>{QuoteTestServer::reply(r, quote::ResponseStatistics())};
        // An empty list sends no reply at all, leaving the subscription open for a later Push.
        if (!code.empty() && r.instrument() == code)
            return QList<QByteArray>();
        return QList<QByteArray>{QuoteTestServer::reply(r, BridgeTesting::StatisticsBody(kToday, 10))};
    });
}

void MinuteFeedWorld::SetUp()
{
    ASSERT_TRUE(QuoteApiLoopback::WaitConnected());
    // Earlier days fetched by another test must come from the server again.
    center()->ClearLocalDisckCache();
    // With zero days the reply carries no minutes. Tests that need history call ServeEarlierDays
    // again before selecting an instrument.
    ServeEarlierDays(0);
    // HistoryLimits reads this log, so it must start empty for its result to cover this test
    // alone.
    history().clearRequests();
    PageConf minuteChart;
    minuteChart.pageType = 1;
    minuteChart.period = 0;
    CStepManager::GetInstance()->GoStep(minuteChart);
    window = std::make_unique<CMinuteWindow>();
    window->resize(820, 420);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    feeder = std::make_unique<CMinRequest>();
    feeder->SetChart(window->GetMinuteChart());
    // Comes last so that requests logged during the setup don't show up in the first Trail.
    ClearTrail();
}

void MinuteFeedWorld::TearDown()
{
    // The server is shared between tests, so a hold left by one test would starve the next one of
    // statistics.
    HoldStatistics(std::string());
    // The feeder was given the window's chart, so it goes before the window that holds the chart.
    feeder.reset();
    window.reset();
    QCoreApplication::processEvents();
}

KestTest::QuoteTestServer& MinuteFeedWorld::quotes()
{
    return QuoteApiLoopback::Instance().server();
}

KestTest::HttpTestServer& MinuteFeedWorld::history()
{
    return QuoteApiLoopback::Instance().web();
}

VornQtQuoteDataCenter* MinuteFeedWorld::center()
{
    return QuoteApiLoopback::center();
}

void MinuteFeedWorld::ServeEarlierDays(int days, int delayMs)
{
    history().route("GET", "/v1/http", [days, delayMs](const HttpRequestRecord& r) {
        std::vector<ServerMinute> minutes;
        // The request carries its limit as a negative number. A limit of -4 gives wanted = 4.
        const int wanted = int(-BridgeTesting::QueryNumber(r, "limit"));
        // Counts down so the oldest day comes first. With wanted 4 and days 6, i runs 4, 3, 2, 1,
        // giving days kToday - 4 * kDay to kToday - kDay with price arguments 9.4 down to 9.1.
        for (int i = std::min(wanted, days); i >= 1; --i)
            for (const ServerMinute& m : BridgeTesting::DayMinutes(kToday - i * kDay, kMinutesPerDay, 9 + i / 10.0))
                minutes.push_back(m);
        return BridgeTesting::HistoryReply(BridgeTesting::MinuteBody(minutes), delayMs);
    });
}

QList<qint64> MinuteFeedWorld::HistoryLimits()
{
    QList<qint64> limits;
    for (const HttpRequestRecord& r : history().requests())
        if (r.path == "/v1/http")
            limits << BridgeTesting::QueryNumber(r, "limit");
    return limits;
}

void MinuteFeedWorld::Select(const QString& exchange, const std::string& code)
{
    CGlobalVar::GetInstance()->SetInstrument(instrument_key(exchange, QString::fromStdString(code)));
    ASSERT_TRUE(quotes().waitFor([&](const QuoteRequest& r) {
        return r.msgId == vexaproto::Msg_Quotation_ReqMin && r.sub() == quote::SubOn && r.instrument() == code;
    }));
    Barrier();
}

void MinuteFeedWorld::Push(int requestMsgId, const std::string& code, int replyMsgId,
                           const google::protobuf::Message& body)
{
    // Only subscribes still in the server's log are found, so a ClearTrail between Select and Push
    // makes the assertion below fail.
    const QList<QuoteRequest> subscribes = quotes().requests([&](const QuoteRequest& r) {
        return r.msgId == requestMsgId && r.sub() == quote::SubOn && r.instrument() == code;
    });
    ASSERT_FALSE(subscribes.isEmpty()) << requestMsgId << " " << code;
    // The reply reuses the request id and connection of the latest subscribe, so it reaches the
    // client as the answer to that subscription.
    quotes().send(QuoteTestServer::envelope(subscribes.last().reqId, replyMsgId, &body),
                  subscribes.last().connectionId);
}

void MinuteFeedWorld::Barrier()
{
    // The counter is static, so each barrier gets a code of its own, FEED1, FEED2 and so on, even
    // across tests.
    BridgeTesting::DeliveryBarrier(*center(), "FEED" + std::to_string(++s_markers));
    // The feeder installs its source once the turn that brought the answers is over.
    QCoreApplication::processEvents();
}

QStringList MinuteFeedWorld::Trail()
{
    QStringList seen;
    for (const QuoteRequest& r : quotes().requests()) {
        const QString kind = KindOf(r.msgId);
        if (kind.isEmpty() || (r.sub() != quote::SubOn && r.sub() != quote::SubOff))
            continue;
        seen << QStringLiteral("%1%2 %3")
                    .arg(kind, r.sub() == quote::SubOn ? "+" : "-", QString::fromStdString(r.instrument()));
    }
    return seen;
}

void MinuteFeedWorld::ClearTrail()
{
    quotes().clearRequests();
}

QList<qint64> MinuteFeedWorld::CurrentTimes() const
{
    QList<qint64> times;
    for (const auto& item : feeder->GetDataSource()->minuteData.currentItems)
        times << item.time;
    return times;
}

QList<qint64> MinuteFeedWorld::HistoryDays() const
{
    QList<qint64> days;
    // Collapses runs of equal days, which works because a day's minutes stand next to each other.
    // Four days of 30 minutes are 120 items and give 4 entries.
    for (const auto& item : feeder->GetDataSource()->minuteData.historyItems)
        if (days.isEmpty() || days.last() != item.tradingDay)
            days << item.tradingDay;
    return days;
}

bool MinuteFeedWorld::WaitFor(const std::function<bool()>& done, int timeoutMs)
{
    return QTest::qWaitFor(done, timeoutMs);
}

} // namespace StockDetailTest
