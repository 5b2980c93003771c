/*
 * Checks the demo's trades in two ways: through the client's data center, connected to a quote
 * feed on the local host, and directly on a tick series whose clock the test sets. In the first
 * test, signal handlers copy each reply into local containers, and the test waits on these while
 * Qt's event loop runs. The subscription has to answer first, because the expected id ranges are
 * built from the last id it brings. The second test calls the series itself, so it needs neither a
 * socket nor waiting.
 */
#include "DemoData.h"
#include "DemoQuoteFeed.h"
#include "DemoTestData.h"
#include "DemoTicks.h"

#include "CMarketTime.h"

#include "VornQtDataModuleQuoteResponseTick.h"
#include "VornQtQuoteDataCenter.h"

#include <QTest>

#include <gtest/gtest.h>

#include <limits>

namespace {

using KestDemo::DemoData;
using KestDemo::DemoQuoteFeed;
using Tavrel::DataModuleQt::VornQtDataModuleQuoteResponseTick;
using Tavrel::DataModuleQt::VornQtDataModuleQuoteResponseTickContent;
namespace Quote = Tavrel::DataModule::Quote;

// A copy by value, so the tests can compare trades after the handler that got the reply has
// returned.
struct Trade
{
    qint64 id;
    double price;
};

QList<Trade> TradesOf(VornQtDataModuleQuoteResponseTick* reply)
{
    QList<Trade> trades;
    for (const auto* content : reply->GetResponseContentList()) {
        // The cast is unchecked: it relies on a tick reply holding tick contents.
        const auto* tick = static_cast<const VornQtDataModuleQuoteResponseTickContent*>(content);
        trades << Trade{tick->GetID(), tick->GetPrice()};
    }
    return trades;
}

QList<qint64> IdsOf(const QList<Trade>& trades)
{
    QList<qint64> ids;
    for (const Trade& trade : trades)
        ids << trade.id;
    return ids;
}

QList<qint64> Range(qint64 first, qint64 last)
{
    QList<qint64> ids;
    // Ids start at 1, so a lower first id is raised to it: with 100 trades in the day, Range(-49,
    // 100) gives 1 to 100. A last id below the first gives an empty list.
    for (qint64 id = std::max<qint64>(first, 1); id <= last; ++id)
        ids << id;
    return ids;
}

// The demo's ticks as the client's data center reads them: a subscription brings the day's
// latest trades and then each new one, one-shot requests any range of ids before or after.
TEST(DemoTicksTest, TheDaysTicksCarryIdsAndAnswerEarlierAndLaterRangesThroughTheClientsDataCenter)
{
    QString error;
    const std::optional<DemoData> data = DemoData::Load(QStringLiteral(KEST_DEMO_DATA_DIR), &error);
    ASSERT_TRUE(data) << error.toStdString();
    int tencent = -1;
    for (int i = 0; i < data->instruments.size(); ++i)
        if (data->instruments[i].exchange == "HKSE" && data->instruments[i].code == "0700")
            tencent = i;
    // The index is needed again at the end for the feed's own quote, so a missing instrument has
    // to stop the test here.
    ASSERT_GE(tencent, 0);
    // Hong Kong trades: each tick is a trade.
    const DemoTest::TestClock clock(DemoTest::HongKong(11, 15));
    DemoQuoteFeed feed(data->instruments, 9, clock.clock());

    VornQtQuoteDataCenterConfig config;
    config.host = "127.0.0.1";
    config.port = std::to_string(feed.port());
    config.heartbeatIntervalMs = 0;
    VornQtQuoteDataCenter center(config);
    ASSERT_TRUE(center.Start());
    // The wait runs the event loop. The subscription and the requests below are sent once the
    // socket is connected.
    ASSERT_TRUE(QTest::qWaitFor([&] { return center.IsSocketConnected(); }, 10000));
    // One entry per push, so the size of the list counts pushes. Answers are filed by request id
    // instead, because several requests are under way at the same time.
    QList<QList<Trade>> pushes;
    QMap<quint64, QList<Trade>> answers;
    QObject::connect(&center, &VornQtQuoteDataCenter::Signal_Vorn_QuoteDataCenter_ReceiveIncrementalSubscribeTick,
                     [&](VornQtDataModuleQuoteResponseTick* reply, const VornQtQuoteDataCenterCommonInfo&) {
                         pushes << TradesOf(reply);
                     });
    QObject::connect(&center, &VornQtQuoteDataCenter::Signal_Vorn_QuoteDataCenter_ReceiveTick,
                     [&](VornQtDataModuleQuoteResponseTick* reply, const VornQtQuoteDataCenterCommonInfo& info) {
                         answers.insert(info.reqID, TradesOf(reply));
                     });

    center.SubscribeTick("HKSE", "0700", 20, Quote::FreqDefault);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !pushes.isEmpty(); }, 10000));
    // Taking the first push out leaves the list empty, so that the later wait for two pushes
    // counts just those of the two moves.
    const QList<qint64> latest = IdsOf(pushes.takeFirst());
    ASSERT_FALSE(latest.isEmpty());
    const qint64 last = latest.last();
    EXPECT_EQ(latest, Range(last - 149, last)) << "the latest 150 trades, oldest first";

    const qint64 max = std::numeric_limits<qint64>::max();
    // A negative count reads back from `end`, which is itself left out; a positive one reads on
    // from `start`, which is included. With a last id of 400, the first case ends at 391 and
    // expects 371 to 390, and the fourth starts at 396 and expects 396 to 400, fewer than the 256
    // asked for.
    struct Case
    {
        const char* name;
        std::string code;
        qint64 start;
        qint64 end;
        qint64 count;
        QList<qint64> ids;
    };
    const Case cases[] = {
        {"the 20 before an id", "0700", 0, last - 9, -20, Range(last - 29, last - 10)},
        {"none before the first", "0700", 0, 1, -5, {}},
        {"the first three", "0700", 1, max, 3, Range(1, 3)},
        {"from an id to the end", "0700", last - 4, max, 256, Range(last - 4, last)},
        {"nothing newer yet", "0700", last + 1, max, 256, {}},
        {"an unknown instrument", "9999", 0, max, -20, {}},
    };
    // Ties each request id to its case, so the order in which the answers arrive doesn't matter.
    // The pointers lead into `cases`, which outlives the map.
    QMap<quint64, const Case*> asked;
    for (const Case& c : cases)
        asked.insert(center.RequestTick("HKSE", c.code, c.start, c.end, c.count, Quote::SubNone, Quote::FreqDefault).reqID, &c);
    // The full count matters to the cases that expect nothing: value() gives an empty list for a
    // missing key too, so an unanswered request would otherwise pass as an empty answer.
    ASSERT_TRUE(QTest::qWaitFor([&] { return answers.size() == int(std::size(cases)); }, 10000));
    for (auto it = asked.cbegin(); it != asked.cend(); ++it)
        EXPECT_EQ(IdsOf(answers.value(it.key())), it.value()->ids) << it.value()->name;

    // Each move of the price is one more trade at that price, pushed with the next id.
    feed.Tick();
    feed.Tick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return pushes.size() == 2; }, 10000));
    // Joined, the two pushes have to carry exactly the next two ids, so a gap, a repeat or a wrong
    // order fails.
    EXPECT_EQ(IdsOf(pushes[0] + pushes[1]), Range(last + 1, last + 2));
    EXPECT_EQ(pushes[1].last().price, feed.QuoteOf(tencent).last);
}

// No trade is stamped later than now: before a market's first session the day's trades are
// the whole day before, on the market's clock, and a live trade is stamped with its moment.
TEST(DemoTicksTest, TradesAreNeverStampedAfterNow)
{
    QString error;
    const std::optional<DemoData> data = DemoData::Load(QStringLiteral(KEST_DEMO_DATA_DIR), &error);
    ASSERT_TRUE(data) << error.toStdString();
    // Each market is tried once before its session and once later on the same date, so the
    // expected first date changes from 7 to 8 March with the time alone.
    const struct
    {
        const char* exchange;
        const char* code;
        CMarketTime::Zone zone;
        QTime clock;       // now, on the market's clock of 8 March 2024
        QDate tradesFirst; // the market's date of the first trade
    } cases[] = {
        {"NASDAQ", "AAPL", CMarketTime::Zone::NewYork, QTime(2, 0), QDate(2024, 3, 7)},
        {"NASDAQ", "AAPL", CMarketTime::Zone::NewYork, QTime(11, 0), QDate(2024, 3, 8)},
        {"HKSE", "0700", CMarketTime::Zone::China, QTime(8, 0), QDate(2024, 3, 7)},
        {"HKSE", "0700", CMarketTime::Zone::China, QTime(20, 0), QDate(2024, 3, 8)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " at " + c.clock.toString().toStdString());
        int index = -1;
        for (int i = 0; i < data->instruments.size(); ++i)
            if (data->instruments[i].exchange == c.exchange && data->instruments[i].code == c.code)
                index = i;
        ASSERT_GE(index, 0);
        // The clock reads this variable by reference on each call, so changing it later moves the
        // time for `ticks` as well.
        qint64 now = CMarketTime::At(QDate(2024, 3, 8), c.clock, c.zone).toSecsSinceEpoch();
        KestDemo::DemoTicks ticks(data->instruments, KestDemo::DemoClock([&now] { return now; }));
        const QVector<KestDemo::DemoTick> day = ticks.Series(index);
        ASSERT_FALSE(day.isEmpty());
        // This pins the day the series belongs to; the loop after it checks each trade against the
        // clock.
        EXPECT_EQ(CMarketTime::FromSecsSinceEpoch(day.first().time, c.zone).date(), c.tradesFirst);
        for (const KestDemo::DemoTick& trade : day)
            ASSERT_LE(trade.time, now) << CMarketTime::FromSecsSinceEpoch(trade.time, c.zone)
                                              .toString(Qt::ISODate).toStdString();
        // A live trade is one of the market's day, which has begun by then.
        if (c.tradesFirst != QDate(2024, 3, 8))
            continue;
        // Clock and trade move on together by five seconds, so the last stamp must equal the new
        // moment exactly, not just stay below it.
        now += 5;
        ticks.Trade(index, 1.0, 100, now);
        EXPECT_EQ(ticks.Series(index).last().time, now);
    }
}

} // namespace
