// One clock, one story: what the demo's quote socket says of an instrument at a moment
// (its trading state, its snapshot, its minutes, its trades and its bars) agrees, read
// through the client's own data center.
#include "DemoKLines.h"
#include "DemoMinutes.h"
#include "DemoPricePath.h"
#include "DemoWorld.h"

#include <QJsonArray>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using KestDemo::DemoBar;
using KestDemo::DemoMinute;
using KestDemo::DemoQuoteFeed;
using KestDemo::Instrument;
namespace Quote = Tavrel::DataModule::Quote;

// At any hour each market trades only in its sessions: its state says so, its price and
// volume stand still outside them, and the snapshot, the minutes and the trades tell one
// story, none of it later than the moment; before its day begins, the story of its last session
// (a US tape the day's once its pre-market has begun).
TEST(DemoMarketDayTest, MarketsTradeOnlyInTheirSessionsAndEveryReplyTellsTheSameDay)
{
    struct Row
    {
        const char* exchange;
        const char* code;
        Quote::VexaDataModuleQuoteInstStatusType state;
        int minutes; // the shown day's minutes so far: the whole last session before the day begins
    };
    const struct
    {
        const char* what;
        QDateTime moment;
        std::vector<Row> rows;
    } moments[] = {
        {"a Hong Kong evening",
         DemoTest::HongKong(20, 42),
         {{"HKSE", "0700", Quote::TypeInst_Trade_Close, 330},
          {"SH", "600519", Quote::TypeInst_Trade_Close, 240},
          {"NASDAQ", "AAPL", Quote::TypeInst_Trade_PreMarket, 390}}},
        {"a Hong Kong morning",
         DemoTest::HongKong(10, 30, 20),
         {{"HKSE", "0700", Quote::TypeInst_Trade_Ing, 61},
          {"SH", "600519", Quote::TypeInst_Trade_Ing, 61},
          {"NASDAQ", "AAPL", Quote::TypeInst_Trade_Close, 390}}},
        {"the Hong Kong lunch break",
         DemoTest::HongKong(12, 30),
         {{"HKSE", "0700", Quote::TypeInst_Trade_Rest, 150}, {"SH", "600519", Quote::TypeInst_Trade_Rest, 120}}},
        {"a New York morning",
         DemoTest::NewYork(11, 0, 30),
         {{"NASDAQ", "AAPL", Quote::TypeInst_Trade_Ing, 91}, {"HKSE", "0700", Quote::TypeInst_Trade_NoActiveSession, 330}}},
    };
    for (const auto& m : moments) {
        SCOPED_TRACE(m.what);
        DemoTest::World client(m.moment);
        ASSERT_TRUE(client.started);
        const DemoTest::TestClock& clock = client.clock;
        const DemoQuoteFeed& feed = *client.feed;
        std::vector<std::string> codes;
        for (const Row& row : m.rows) {
            client.Follow(row.exchange, row.code);
            codes.push_back(row.code);
        }
        ASSERT_TRUE(client.Followed(codes));
        client.Run(3);
        const bool anyTrades =
            std::any_of(m.rows.begin(), m.rows.end(), [](const Row& row) { return row.state == Quote::TypeInst_Trade_Ing; });
        if (anyTrades) {
            ASSERT_TRUE(QTest::qWaitFor(
                [&] {
                    return std::all_of(m.rows.begin(), m.rows.end(), [&](const Row& row) {
                        return row.state != Quote::TypeInst_Trade_Ing || client.snapshots[row.code].size() == 4;
                    });
                },
                10000));
        }
        QTest::qWait(200); // a move of a closed market would come with those
        for (const Row& row : m.rows) {
            SCOPED_TRACE(row.code);
            const int index = client.Index(row.exchange, row.code);
            const Instrument& instrument = client.data.instruments[index];
            const bool trading = row.state == Quote::TypeInst_Trade_Ing;
            // In the pre- and post-market the snapshot's book follows that session's moves.
            const bool extended =
                row.state == Quote::TypeInst_Trade_PreMarket || row.state == Quote::TypeInst_Trade_PostMarket;
            EXPECT_EQ(client.states[row.code].front(), row.state);
            const std::vector<DemoTest::Snapshot>& snapshots = client.snapshots[row.code];
            ASSERT_EQ(snapshots.size(), trading || extended ? 4u : 1u)
                << "a snapshot for every move, and moves only in session";
            for (const DemoTest::Snapshot& snapshot : snapshots) {
                if (!trading) {
                    EXPECT_EQ(snapshot.last, snapshots.front().last);
                    EXPECT_EQ(snapshot.volume, snapshots.front().volume);
                }
            }
            const DemoTest::Snapshot& header = snapshots.back();

            const QList<DemoMinute> minutes = feed.TodayMinutes(index);
            EXPECT_EQ(minutes.size(), row.minutes);
            EXPECT_LE(header.time, *clock.now);
            const std::vector<DemoTest::Trade> tape = client.Trades(row.exchange, row.code);
            ASSERT_FALSE(tape.empty());
            EXPECT_LE(tape.back().time, *clock.now);
            ASSERT_FALSE(minutes.isEmpty());
            EXPECT_EQ(header.tradingDay, minutes.first().tradingDay);
            // A US day's tape also holds its pre- and post-market trades; the pre-market begins
            // the day's tape before the header shows the day.
            const QList<QPair<qint64, qint64>> spans = KestDemo::DemoMarketClock::Spans(instrument, header.tradingDay);
            std::vector<DemoTest::Trade> trades;
            for (const DemoTest::Trade& trade : tape)
                if (trade.tradingDay == header.tradingDay && trade.time >= spans.first().first
                    && trade.time < spans.last().second)
                    trades.push_back(trade);
            const bool preMarket = row.state == Quote::TypeInst_Trade_PreMarket;
            if (preMarket) {
                const qint64 today = KestDemo::DemoMarketClock::TradingDay(instrument, *clock.now);
                const qint64 opens = KestDemo::DemoMarketClock::Spans(instrument, today).first().first;
                for (const DemoTest::Trade& trade : tape) {
                    EXPECT_EQ(trade.tradingDay, today) << "the pre-market's day";
                    EXPECT_LT(trade.time, opens);
                }
            } else {
                ASSERT_FALSE(trades.empty());
                EXPECT_EQ(trades.back().tradingDay, header.tradingDay) << "the tick list of the day shown";
                EXPECT_DOUBLE_EQ(trades.back().price, header.last) << "the header and the tick list";
                qint64 traded = 0;
                for (const DemoTest::Trade& trade : trades)
                    traded += trade.volume;
                EXPECT_EQ(traded, header.volume) << "the trades add up to the day's volume";
            }
            if (row.state == Quote::TypeInst_Trade_PreMarket || row.state == Quote::TypeInst_Trade_NoActiveSession) {
                // Before the day begins: its last session, which ended at the previous close.
                EXPECT_LT(header.tradingDay, KestDemo::DemoMarketClock::TradingDay(instrument, *clock.now));
                EXPECT_DOUBLE_EQ(header.last, instrument.preClose);
                EXPECT_GT(header.volume, 0);
                EXPECT_EQ(header.time / 60, minutes.last().time / 60) << "stamped with that close, not with now";
            }
            EXPECT_LE(minutes.last().time, *clock.now);
            EXPECT_DOUBLE_EQ(header.last, minutes.last().price) << "the header and the minute chart";
            EXPECT_EQ(header.volume, minutes.last().volume);
            if (!trading) {
                EXPECT_EQ(header.volume, feed.QuoteOf(index).volume);
            }
        }
    }
}

// Volumes add up: the trades of each minute are the minute's volume and lie in its range,
// the minutes add up to the day, and today's bars hold what their minutes traded, each with
// its own period's range.
TEST(DemoMarketDayTest, VolumesAndRangesAddUpFromTradesToMinutesToTheDayAndItsBars)
{
    DemoTest::World client(DemoTest::HongKong(10, 29, 45));
    ASSERT_TRUE(client.started);
    const KestDemo::DemoData& data = client.data;
    const DemoTest::TestClock& clock = client.clock;
    const DemoQuoteFeed& feed = *client.feed;
    const int index = client.Index("HKSE", "0700");
    const Instrument& tencent = data.instruments[index];
    ASSERT_FALSE(client.Trades("HKSE", "0700").empty());
    // Half a minute of moves, into the next minute.
    client.Run(30);
    const std::vector<DemoTest::Trade> trades = client.Trades("HKSE", "0700");
    const QList<DemoMinute> minutes = feed.TodayMinutes(index);
    ASSERT_EQ(minutes.size(), 61);
    const DemoQuoteFeed::Quote quote = feed.QuoteOf(index);
    EXPECT_EQ(quote.volume, minutes.last().volume);
    EXPECT_DOUBLE_EQ(quote.last, minutes.last().price);

    qint64 before = 0;
    qint64 total = 0;
    for (const DemoMinute& minute : minutes) {
        SCOPED_TRACE(QDateTime::fromSecsSinceEpoch(minute.time, QTimeZone(8 * 3600)).toString("hh:mm").toStdString());
        qint64 traded = 0;
        double high = 0;
        double low = 1e9;
        double last = 0;
        for (const DemoTest::Trade& trade : trades)
            if (trade.time >= minute.time && trade.time < minute.time + 60) {
                traded += trade.volume;
                high = std::max(high, trade.price);
                low = std::min(low, trade.price);
                last = trade.price;
            }
        EXPECT_EQ(traded, minute.volume - before);
        EXPECT_LE(high, minute.high);
        EXPECT_GE(low, minute.low);
        EXPECT_DOUBLE_EQ(last, minute.price);
        before = minute.volume;
        total += traded;
    }
    EXPECT_EQ(total, quote.volume);

    // The bars of today as the quote socket serves them.
    const KestDemo::DemoKLines kLines(data.instruments, QJsonObject());
    const QList<DemoBar> oneMinute = kLines.Today(tencent, 1, minutes, *clock.now);
    ASSERT_EQ(oneMinute.size(), minutes.size());
    const DemoBar& current = oneMinute.last();
    EXPECT_EQ(current.volume, minutes.last().volume - minutes[minutes.size() - 2].volume);
    EXPECT_DOUBLE_EQ(current.high, minutes.last().high) << "a minute's range, not the day's";
    EXPECT_DOUBLE_EQ(current.low, minutes.last().low);
    EXPECT_TRUE(current.high < quote.high || current.low > quote.low);
    for (const int period : {3, 6, 10}) {
        qint64 sum = 0;
        for (const DemoBar& bar : kLines.Today(tencent, period, minutes, *clock.now))
            sum += bar.volume;
        EXPECT_EQ(sum, quote.volume) << period;
    }
    const QList<DemoBar> day = kLines.Today(tencent, 10, minutes, *clock.now);
    ASSERT_EQ(day.size(), 1);
    EXPECT_DOUBLE_EQ(day[0].high, quote.high);
    EXPECT_DOUBLE_EQ(day[0].low, quote.low);

    // A live minute trades about what a made-up one does, and so do the earlier days.
    const qint64 live = minutes.last().volume - minutes[minutes.size() - 2].volume;
    const auto moves = std::count_if(trades.begin(), trades.end(),
                                     [&](const DemoTest::Trade& trade) { return trade.time >= minutes.last().time; });
    ASSERT_GT(moves, 0);
    const double liveMinute = double(live) / double(moves) * 60; // a move a second
    const double madeMinute = double(minutes[minutes.size() - 2].volume) / (minutes.size() - 1);
    const QList<DemoMinute> yesterday =
        KestDemo::DemoPricePath().EarlierDays(tencent, minutes.first().tradingDay, 1, *clock.now);
    const double earlierMinute = double(yesterday.last().volume) / yesterday.size();
    for (const double other : {liveMinute, earlierMinute}) {
        EXPECT_GT(other, madeMinute / 3);
        EXPECT_LT(other, madeMinute * 3);
    }
}

// The 52-week figures of the snapshot are the highest and lowest of the daily bars of the
// last 52 weeks and today as they traded, in today's shares (0700 split one to five 40 weeks
// ago); a mainland stock's daily band stays within ±10 % on its grid.
TEST(DemoMarketDayTest, TheYearsFiguresComeFromTheDailyBarsAndTheBandStaysWithinTenPerCent)
{
    DemoTest::World client(DemoTest::HongKong(10, 30));
    ASSERT_TRUE(client.started);
    const KestDemo::DemoData& data = client.data;
    const DemoTest::TestClock& clock = client.clock;
    const KestDemo::DemoKLines kLines(data.instruments, data.dividends);
    const struct
    {
        const char* exchange;
        const char* code;
    } rows[] = {{"HKSE", "0700"}, {"SH", "600036"}, {"SZ", "300750"}, {"NASDAQ", "AAPL"}};
    for (const auto& row : rows)
        client.Follow(row.exchange, row.code);
    ASSERT_TRUE(client.Followed({"0700", "600036", "300750", "AAPL"}));
    for (const auto& row : rows) {
        SCOPED_TRACE(row.code);
        const Instrument& instrument = data.instruments[DemoTest::IndexOf(data, row.exchange, row.code)];
        const DemoTest::Snapshot& header = client.snapshots[row.code].front();
        double high = header.high;
        double low = header.low > 0 ? header.low : 1e9;
        // 0700's bars before its split traded five times higher than its shares do today.
        const QJsonArray actions = kLines.Dividends(instrument, *clock.now).value("data").toArray();
        qint64 split = 0;
        for (const QJsonValue& action : actions)
            if (action.toObject().value("EventType").toString() == QLatin1String("Split"))
                split = action.toObject().value("ExDateTime").toString().toLongLong();
        for (const DemoBar& bar : kLines.Page(instrument, 10, "KLINE", *clock.now, 260, *clock.now)) {
            const double shares = bar.tradingDay < split ? 5 : 1;
            high = std::max(high, bar.high / shares);
            low = std::min(low, bar.low / shares);
        }
        EXPECT_NEAR(header.yearHigh, high, 0.0005);
        EXPECT_NEAR(header.yearLow, low, 0.0005);

        EXPECT_LE(header.limitUp / instrument.preClose - 1, 0.10 + 1e-12);
        EXPECT_GE(header.limitDown / instrument.preClose - 1, -0.10 - 1e-12);
        for (const double limit : {header.limitUp, header.limitDown}) {
            const double units = limit * std::pow(10.0, instrument.decimals);
            EXPECT_NEAR(units, std::round(units), 1e-6);
        }
    }
    EXPECT_LT(client.snapshots["0700"].front().yearHigh, 2 * 368.4) << "not the prices before the split";
    // 26.86 × 1.1 = 29.546: 29.55 would be a rise of 10.01 %.
    EXPECT_DOUBLE_EQ(client.snapshots["600036"].front().limitUp, 29.54);
    EXPECT_DOUBLE_EQ(client.snapshots["600036"].front().limitDown, 24.18);
}

// The index futures trade in the sessions their contract lists, the night session 17:15 to
// 03:00 belonging to the next trading day: at 20:40 HSI2612 trades Thursday's day. Their months
// trade near the index and move alike, their open interest changes by part of what they trade, and the
// 恒指合约 list holds the HSI and MHI months of the data files (DemoFuturesTest has the months' figures).
TEST(DemoMarketDayTest, IndexFuturesTradeInTheirContractsSessionsNearTheIndex)
{
    DemoTest::World world(DemoTest::HongKong(20, 40));
    ASSERT_TRUE(world.started);
    world.Follow("HKEX", "HSI2612");
    world.Follow("HKEX", "MHI2703");
    ASSERT_TRUE(world.Followed({"HSI2612", "MHI2703"}));
    world.Run(3);
    ASSERT_TRUE(QTest::qWaitFor([&] { return world.snapshots["HSI2612"].size() == 4; }, 10000))
        << "a snapshot for every move";

    const qint64 thursday = DemoTest::HongKong(0, 0).addDays(1).toSecsSinceEpoch();
    for (const char* code : {"HSI2612", "MHI2703"}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(world.states[code].front(), Quote::TypeInst_Trade_Ing);
        const DemoTest::Snapshot& now = world.snapshots[code].back();
        EXPECT_EQ(now.tradingDay, thursday);
        // A far month trades now and then, the front month every second.
        EXPECT_GT(now.volume, 0);
        if (QLatin1String(code) == QLatin1String("HSI2612")) {
            EXPECT_GT(now.volume, world.snapshots[code].front().volume);
        }
        EXPECT_NE(now.openInterest - world.statistics[code].back().preOpenInterest, double(now.volume))
            << "持仓日增 is not the day's volume";
        EXPECT_EQ(world.statistics[code].back().tradingDay, thursday);
        const DemoTest::Static fixed = world.StaticOf("HKEX", code);
        EXPECT_EQ(fixed.durations, (std::vector<qint64>{1715, 2700, 915, 1200, 1300, 1630}));
        EXPECT_DOUBLE_EQ(fixed.minPriceChange, 1.0);
    }
    // Today's minutes began with the night session on Wednesday evening.
    const QList<DemoMinute> minutes = world.feed->TodayMinutes(world.Index("HKEX", "HSI2612"));
    ASSERT_EQ(minutes.size(), 206);
    EXPECT_EQ(minutes.first().time, DemoTest::HongKong(17, 15).toSecsSinceEpoch());
    EXPECT_EQ(minutes.first().tradingDay, thursday);

    const Instrument& index = world.Find("HKINDEX", ".HSI");
    const Instrument& frontMonth = world.Find("HKEX", "HSI2612");
    const DemoQuoteFeed::Quote front = world.feed->QuoteOf(world.Index("HKEX", "HSI2612"));
    const QStringList contracts = KestDemo::DemoMarketLists::Make(world.data, 3)
                                      .lists.value(KestDemo::DemoMarketLists::ListKey("HKEX", "HKEX_ST"));
    QStringList months;
    for (int i = 0; i < world.data.instruments.size(); ++i) {
        const Instrument& future = world.data.instruments[i];
        if (future.exchange != QLatin1String("HKEX"))
            continue;
        SCOPED_TRACE(future.code.toStdString());
        months << future.code;
        EXPECT_TRUE(contracts.contains(future.code)) << contracts.join(',').toStdString();
        EXPECT_NEAR(future.preClose / index.preClose, 1, 0.02);
        EXPECT_NEAR(world.feed->QuoteOf(i).last / index.preClose, 1, 0.04);
        // The months follow one index: they move alike.
        EXPECT_NEAR(world.feed->QuoteOf(i).last / future.preClose, front.last / frontMonth.preClose, 0.005);
    }
    EXPECT_EQ(months.filter(QStringLiteral("HSI")).size(), 6);
    EXPECT_EQ(months.filter(QStringLiteral("MHI")).size(), 6);
}

// Hong Kong's GEM list holds GEM codes (8000 to 8999); the data files' main-board stocks
// lead the main board's list.
TEST(DemoMarketDayTest, HongKongsListsHoldTheirOwnBoardsStocks)
{
    const KestDemo::DemoData data = DemoTest::RepositoryData();
    const KestDemo::DemoMarketLists lists = KestDemo::DemoMarketLists::Make(data, 3);
    const QStringList gem = lists.lists.value(KestDemo::DemoMarketLists::ListKey("HKSE", "GEM"));
    const QStringList main = lists.lists.value(KestDemo::DemoMarketLists::ListKey("HKSE", "MBD"));
    ASSERT_FALSE(gem.isEmpty());
    for (const QString& code : gem) {
        EXPECT_GE(code.toInt(), 8000) << code.toStdString();
        EXPECT_LE(code.toInt(), 8999) << code.toStdString();
    }
    EXPECT_TRUE(main.contains(QStringLiteral("0700")));
    EXPECT_TRUE(main.contains(QStringLiteral("0005")));
    EXPECT_EQ(lists.known, data.instruments.size());
}

} // namespace
