// The demo's days over its rolls, read through the client's own data center: a day the demo
// traded live is that day afterwards, the next day's previous close is its close, a market
// shows its last session until its day begins, the day then starts with its own open, ticks
// and minutes, and an order's fill is a trade of the day (the closing auction's at the close).
#include "DemoMarketClock.h"
#include "DemoMinutes.h"
#include "DemoPriceGrid.h"
#include "DemoWorld.h"

#include "VexaDataModuleShareMsgID.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <utility>

namespace {

using DemoTest::Bar;
using DemoTest::Minute;
using DemoTest::Trade;
using DemoTest::World;
using KestDemo::DemoMinute;
namespace Quote = Tavrel::DataModule::Quote;
namespace Share = Tavrel::DataModule::Share;

const Bar* BarOf(const std::vector<Bar>& bars, qint64 tradingDay)
{
    const auto found =
        std::find_if(bars.begin(), bars.end(), [tradingDay](const Bar& bar) { return bar.tradingDay == tradingDay; });
    return found == bars.end() ? nullptr : &*found;
}

// Places an order through the back end's HTTP call; the reply's status.
int Placed(World& world, const char* route, std::initializer_list<std::pair<const char*, QString>> fields)
{
    QUrlQuery form;
    for (const auto& [name, value] : fields)
        form.addQueryItem(name, value);
    QNetworkAccessManager network;
    QNetworkRequest request(QUrl(world.http->baseUrl() + route));
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
    std::unique_ptr<QNetworkReply> reply(network.post(request, form.toString(QUrl::FullyEncoded).toUtf8()));
    QSignalSpy finished(reply.get(), &QNetworkReply::finished);
    if (!finished.wait(DemoTest::ReplyWait(10000)))
        return -1;
    return QJsonDocument::fromJson(reply->readAll()).object().value("status").toInt(-1);
}

// Sells `quantity` 00700 in the closing auction (竞价限价, limited well below the bid) while the
// session still runs.
void PlaceClosingAuctionSale(World& world, qint64 quantity)
{
    const KestDemo::DemoQuoteFeed::Touch touch = world.feed->TouchOf("HKEX", "00700");
    ASSERT_TRUE(touch.trading);
    const double limit = KestDemo::DemoPriceGrid(world.Find("HKSE", "0700")).Nearest(touch.bid * 0.9);
    ASSERT_EQ(Placed(world, "/trade/orderAdd",
                     {{"token", "demo-token-900001"}, {"tradeToken", "t"}, {"exchange", "HKEX"}, {"symbol", "00700"},
                      {"order_type", "I"}, {"qty", QString::number(quantity)}, {"price", QString::number(limit, 'f', 3)},
                      {"bs_flag", "S"}}),
              0);
}

// Moves the clock to `moment` and the markets a second at a time for `seconds` from there.
void RunFrom(World& world, const QDateTime& moment, int seconds)
{
    world.clock.Advance(moment.toSecsSinceEpoch() - *world.clock.now);
    world.Run(seconds);
}

// A day traded live stays that day: across the index futures' 17:15 roll and the midnights of
// Hong Kong and New York, its day bar holds the close, range and volume its snapshot showed and
// its 历史分时 the minutes it traded, an earlier day stays as it was, and the next day's previous
// close (昨收) is its close. The client is restarted after the roll, so that nothing it kept
// answers for the back end.
TEST(DemoDayRollTest, ADayTradedLiveStaysThatDayAndItsCloseIsTheNextPreviousClose)
{
    const struct
    {
        const char* exchange;
        const char* code;
        QDateTime trading; // a little before the day's last session ends
        QDateTime roll;    // a little before the next trading day takes over
        QDateTime open;    // a little before the next day's first session
    } rows[] = {
        {"HKEX", "HSI2612", DemoTest::HongKong(16, 28), DemoTest::HongKong(17, 14, 50), DemoTest::HongKong(17, 14, 50)},
        {"HKSE", "0700", DemoTest::HongKong(15, 58), DemoTest::HongKong(23, 59, 50), DemoTest::HongKong(9, 29, 50).addDays(1)},
        {"NASDAQ", "AAPL", DemoTest::NewYork(15, 58), DemoTest::NewYork(23, 59, 50), DemoTest::NewYork(9, 29, 50).addDays(1)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.code);
        World world(row.trading);
        ASSERT_TRUE(world.started);
        const KestDemo::Instrument& instrument = world.Find(row.exchange, row.code);
        world.Follow(row.exchange, row.code);
        ASSERT_TRUE(world.Followed({row.code}));
        world.Run(150); // past the close
        ASSERT_TRUE(QTest::qWaitFor([&] { return world.snapshots[row.code].size() > 100; }, DemoTest::ReplyWait(10000)));
        const DemoTest::Snapshot shown = world.snapshots[row.code].back();
        const qint64 day = shown.tradingDay;
        const QList<DemoMinute> traded = world.feed->TodayMinutes(world.Index(row.exchange, row.code));
        ASSERT_EQ(traded.size(), KestDemo::DemoMinutes::SessionMinutes(instrument).size());
        const qint64 earlierDay = KestDemo::DemoMarketClock::TradingDaysBefore(instrument, day, 4);
        const std::vector<Bar> before = world.History(row.exchange, row.code, Quote::Day, "KLINE", earlierDay);
        ASSERT_NE(BarOf(before, earlierDay), nullptr);
        const Bar earlier = *BarOf(before, earlierDay);

        RunFrom(world, row.roll, 20);
        ASSERT_TRUE(world.Restart());
        world.Follow(row.exchange, row.code);
        ASSERT_TRUE(world.Followed({row.code}));
        const std::vector<Bar> after = world.History(row.exchange, row.code, Quote::Day, "KLINE", earlierDay);
        const Bar* live = BarOf(after, day);
        ASSERT_NE(live, nullptr) << "the day traded is an earlier day now";
        EXPECT_DOUBLE_EQ(live->close, shown.last);
        EXPECT_DOUBLE_EQ(live->high, shown.high);
        EXPECT_DOUBLE_EQ(live->low, shown.low);
        EXPECT_EQ(live->volume, shown.volume);
        ASSERT_NE(BarOf(after, earlierDay), nullptr);
        EXPECT_DOUBLE_EQ(BarOf(after, earlierDay)->close, earlier.close) << "an earlier day stays";
        EXPECT_DOUBLE_EQ(BarOf(after, earlierDay)->high, earlier.high);
        EXPECT_EQ(BarOf(after, earlierDay)->volume, earlier.volume);
        const std::vector<Minute> minutes = world.OneDayMinutes(row.exchange, row.code, day);
        ASSERT_EQ(minutes.size(), std::size_t(traded.size())) << "历史分时 of the day";
        for (int k = 0; k < traded.size(); ++k) {
            ASSERT_DOUBLE_EQ(minutes[std::size_t(k)].price, traded[k].price) << k;
            ASSERT_EQ(minutes[std::size_t(k)].volume, traded[k].volume) << k;
        }

        // Until the next day begins the market shows the day it traded; then 昨收 is its close.
        if (row.open != row.roll) {
            EXPECT_EQ(world.snapshots[row.code].back().tradingDay, day);
            EXPECT_DOUBLE_EQ(world.snapshots[row.code].back().last, shown.last);
            EXPECT_EQ(world.snapshots[row.code].back().volume, shown.volume);
            RunFrom(world, row.open, 20);
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return world.statistics[row.code].back().tradingDay > day; },
                                    DemoTest::ReplyWait(10000)))
            << "the new day's statistics are pushed";
        EXPECT_DOUBLE_EQ(world.statistics[row.code].back().preClose, shown.last);
    }
}

// Before a market's day begins every reply shows its last session: the snapshot its close,
// range and volume, the statistics its open and the close before it, the minutes and ticks its
// own. At the open the day starts with its own open (今开, pushed to the statistics that are
// followed), its own ticks and its forming first minute.
TEST(DemoDayRollTest, AMarketShowsItsLastSessionUntilItsDayBeginsWithItsOwnOpenTicksAndMinute)
{
    World world(DemoTest::HongKong(9, 29, 30));
    ASSERT_TRUE(world.started);
    const int index = world.Index("HKSE", "0700");
    const qint64 tuesday = DemoTest::HongKong(0, 0).addDays(-1).toSecsSinceEpoch();
    const qint64 wednesday = DemoTest::HongKong(0, 0).toSecsSinceEpoch();
    world.Follow("HKSE", "0700");
    ASSERT_TRUE(world.Followed({"0700"}));
    const DemoTest::Snapshot header = world.snapshots["0700"].back();
    const DemoTest::Statistics statistics = world.statistics["0700"].back();
    const std::vector<Bar> days = world.History("HKSE", "0700", Quote::Day, "KLINE", tuesday - 86400 * 7);
    ASSERT_NE(BarOf(days, tuesday), nullptr);
    const Bar& last = *BarOf(days, tuesday);
    EXPECT_EQ(header.tradingDay, tuesday);
    EXPECT_DOUBLE_EQ(header.last, last.close);
    EXPECT_DOUBLE_EQ(header.high, last.high);
    EXPECT_DOUBLE_EQ(header.low, last.low);
    EXPECT_EQ(header.volume, last.volume);
    EXPECT_EQ(statistics.tradingDay, tuesday);
    EXPECT_DOUBLE_EQ(statistics.open, last.open);
    EXPECT_DOUBLE_EQ(statistics.preClose, BarOf(days, KestDemo::DemoMarketClock::TradingDaysBefore(
                                                           world.Find("HKSE", "0700"), tuesday, 1))
                                              ->close);
    const QList<DemoMinute> shown = world.feed->TodayMinutes(index);
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.first().tradingDay, tuesday);

    world.Run(40); // to 09:30:10
    ASSERT_TRUE(QTest::qWaitFor([&] { return world.statistics["0700"].back().tradingDay == wednesday; },
                                DemoTest::ReplyWait(10000)));
    const DemoTest::Statistics today = world.statistics["0700"].back();
    const QList<DemoMinute> minutes = world.feed->TodayMinutes(index);
    ASSERT_EQ(minutes.size(), 1) << "the forming first minute";
    EXPECT_EQ(minutes.first().tradingDay, wednesday);
    EXPECT_GT(minutes.first().volume, 0);
    EXPECT_DOUBLE_EQ(today.open, minutes.first().open) << "今开";
    EXPECT_DOUBLE_EQ(today.preClose, last.close) << "昨收";
    const std::vector<Trade> trades = world.Trades("HKSE", "0700");
    ASSERT_FALSE(trades.empty());
    qint64 volume = 0;
    for (const Trade& trade : trades) {
        ASSERT_EQ(trade.tradingDay, wednesday) << "today's trades alone";
        volume += trade.volume;
    }
    EXPECT_EQ(volume, minutes.last().volume);
}

// An order's fill is a trade of the day: it is in the tick list at its price and quantity, and
// in the day's volume, high and low and those of its minute, in the regular session (a
// Hong Kong buy at the ask) and in the US pre-market (at that session's own ask, in its volume).
TEST(DemoDayRollTest, AFillIsATradeOfTheDay)
{
    const struct
    {
        QDateTime moment;
        const char* token;
        const char* route;
        const char* market;
        const char* symbol;
        const char* exchange;
        const char* code;
        const char* type;
        bool preMarket;
    } cases[] = {
        {DemoTest::HongKong(10, 30), "demo-token-900001", "/trade/orderAdd", "HKEX", "01810", "HKSE", "1810", "M", false},
        {DemoTest::NewYork(7, 49), "demo-token-900002", "/trade_IB/orderAddIB", "US", "AAPL", "NASDAQ", "AAPL", "MKT", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        World world(c.moment);
        ASSERT_TRUE(world.started);
        const KestDemo::Instrument& instrument = world.Find(c.exchange, c.code);
        // More than a move of the feed ever trades.
        const qint64 quantity = 43 * qint64(instrument.lot);
        std::vector<DemoTest::Snapshot> preMarket;
        QObject::connect(world.center.get(), &VornQtQuoteDataCenter::Signal_Vorn_QuoteDataCenter_ReceiveSubscribeDyna,
                         [&](Tavrel::DataModuleQt::VornQtDataModuleQuoteResponseDyna* reply,
                             const VornQtQuoteDataCenterCommonInfo& info) {
                             if (info.msgID != Share::Msg_Quotation_RspDynaPre)
                                 return;
                             for (const auto* content : reply->GetResponseContentList()) {
                                 const auto* row =
                                     static_cast<const Tavrel::DataModuleQt::VornQtDataModuleQuoteResponseDynaContent*>(content);
                                 DemoTest::Snapshot snapshot;
                                 snapshot.high = row->GetHighestPrice();
                                 snapshot.low = row->GetLowestPrice();
                                 snapshot.volume = row->GetVolume();
                                 preMarket.push_back(snapshot);
                             }
                         });
        if (c.preMarket)
            world.center->SubscribeDyna(c.exchange, c.code, Quote::DynaReqPreMarket, Quote::FreqDefault);
        else
            world.Follow(c.exchange, c.code);
        // The first answer and the pushes of two moves.
        const auto seen = [&] { return c.preMarket ? preMarket.size() : world.snapshots[c.code].size(); };
        ASSERT_TRUE(QTest::qWaitFor([&] { return seen() >= 1; }, DemoTest::ReplyWait(10000)));
        world.Run(2);
        ASSERT_TRUE(QTest::qWaitFor([&] { return seen() >= 3; }, DemoTest::ReplyWait(10000)));
        // The tick list shown, as the handicap's.
        ASSERT_FALSE(world.Trades(c.exchange, c.code).empty());
        const KestDemo::DemoQuoteFeed::Touch touch = world.feed->TouchOf(c.market, c.symbol);
        ASSERT_TRUE(touch.trading);

        ASSERT_EQ(Placed(world, c.route,
                         {{"token", c.token}, {"tradeToken", "t"}, {"exchange", c.market}, {"symbol", c.symbol},
                          {"order_type", c.type}, {"qty", QString::number(quantity)}, {"price", "0"}, {"bs_flag", "B"}}),
                  0);
        world.Run(1);
        ASSERT_TRUE(QTest::qWaitFor([&] { return seen() >= 4; }, DemoTest::ReplyWait(10000)));

        const std::vector<Trade> trades = world.Trades(c.exchange, c.code);
        const auto fill = std::find_if(trades.begin(), trades.end(), [&](const Trade& trade) {
            return trade.volume == quantity && trade.price == touch.ask;
        });
        ASSERT_NE(fill, trades.end()) << "the fill in the tick list";
        qint64 volume = 0;
        for (const Trade& trade : trades)
            volume += trade.volume;
        if (c.preMarket) {
            const DemoTest::Snapshot& session = preMarket[3];
            EXPECT_GE(session.high, touch.ask);
            EXPECT_LE(session.low, touch.ask);
            EXPECT_GE(session.volume - preMarket[2].volume, quantity) << "the fill's shares";
            EXPECT_EQ(volume, session.volume) << "the session's volume holds the fill";
            continue;
        }
        const DemoTest::Snapshot header = world.snapshots[c.code].back();
        EXPECT_EQ(volume, header.volume) << "the day's volume holds the fill";
        EXPECT_GE(header.high, touch.ask);
        EXPECT_LE(header.low, touch.ask);
        const QList<DemoMinute> minutes = world.feed->TodayMinutes(world.Index(c.exchange, c.code));
        const auto minute = std::find_if(minutes.begin(), minutes.end(), [&](const DemoMinute& m) {
            return fill->time >= m.time && fill->time < m.time + 60;
        });
        ASSERT_NE(minute, minutes.end());
        EXPECT_GE(minute->high, touch.ask) << "the fill in its minute";
    }
}

// A closing-auction order trades after the last session, at the close: its fill is the day's
// last trade, stamped at the close, in the tick list already shown, the last minute and the
// snapshot pushed to the handicap, whose volumes hold it.
TEST(DemoDayRollTest, AClosingAuctionFillIsTheDaysLastTradeAtTheClose)
{
    World world(DemoTest::HongKong(15, 58));
    ASSERT_TRUE(world.started);
    world.Follow("HKSE", "0700");
    ASSERT_TRUE(world.Followed({"0700"}));
    ASSERT_FALSE(world.Trades("HKSE", "0700").empty()) << "the tick list shown";
    const qint64 quantity = 1700;
    ASSERT_NO_FATAL_FAILURE(PlaceClosingAuctionSale(world, quantity));
    world.Run(150);

    const qint64 close = DemoTest::HongKong(16, 0).toSecsSinceEpoch();
    const std::vector<Trade> trades = world.Trades("HKSE", "0700");
    ASSERT_GE(trades.size(), 2u);
    const Trade& fill = trades.back();
    EXPECT_EQ(fill.time, close);
    EXPECT_EQ(fill.volume, quantity);
    EXPECT_DOUBLE_EQ(fill.price, trades[trades.size() - 2].price) << "at the closing price";
    qint64 volume = 0;
    for (const Trade& trade : trades)
        volume += trade.volume;
    const QList<DemoMinute> minutes = world.feed->TodayMinutes(world.Index("HKSE", "0700"));
    ASSERT_EQ(minutes.size(), KestDemo::DemoMinutes::SessionMinutes(world.Find("HKSE", "0700")).size());
    EXPECT_EQ(minutes.last().volume, volume) << "the last minute holds it";
    EXPECT_DOUBLE_EQ(minutes.last().price, fill.price);
    EXPECT_TRUE(QTest::qWaitFor([&] { return world.snapshots["0700"].back().volume == volume; },
                                DemoTest::ReplyWait(10000)))
        << "the handicap's volume holds it";
}

// A sector trades what its constituents trade, a closing-auction fill after the close too: its
// 成交量 and 成交额 hold the fill all evening, and so does its day's bar once the day is history.
TEST(DemoDayRollTest, ASectorHoldsItsConstituentsClosingAuctionFill)
{
    World world(DemoTest::HongKong(15, 58), true);
    ASSERT_TRUE(world.started);
    const std::vector<std::string> members = {"0700", "9988", "9618", "1024"}; // BK1001's, quoterefs.json
    for (const std::string& code : members)
        world.Follow("HKSE", code);
    world.Follow("HKSECTOR", "BK1001");
    std::vector<std::string> followed = members;
    followed.push_back("BK1001");
    ASSERT_TRUE(world.Followed(followed));
    ASSERT_FALSE(world.Trades("HKSE", "0700").empty()) << "the tick list shown";
    const qint64 quantity = 1700;
    ASSERT_NO_FATAL_FAILURE(PlaceClosingAuctionSale(world, quantity));
    world.Run(150);
    ASSERT_EQ(world.Trades("HKSE", "0700").back().volume, quantity) << "the closing auction's fill";

    // The members' figures as their rows show them, and the sector's.
    const auto summed = [&] {
        qint64 volume = 0;
        double amount = 0;
        for (const std::string& code : members) {
            volume += world.snapshots[code].back().volume;
            amount += world.feed->QuoteOf(world.Index("HKSE", code.c_str())).amount;
        }
        return std::make_pair(volume, amount);
    };
    const int sector = world.Index("HKSECTOR", "BK1001");
    EXPECT_TRUE(QTest::qWaitFor([&] { return world.snapshots["BK1001"].back().volume == summed().first; },
                                DemoTest::ReplyWait(10000)))
        << world.snapshots["BK1001"].back().volume << " of " << summed().first;
    EXPECT_NEAR(world.feed->QuoteOf(sector).amount, summed().second, 0.01) << "成交额";

    // In the evening, and in its day's bar.
    world.clock.Advance(DemoTest::HongKong(20, 42).toSecsSinceEpoch() - *world.clock.now);
    world.Run(1);
    const qint64 day = world.feed->TodayMinutes(sector).first().tradingDay;
    EXPECT_EQ(world.feed->QuoteOf(sector).volume, summed().first);
    EXPECT_EQ(world.feed->TodayMinutes(sector).last().volume, summed().first);
    const qint64 traded = summed().first;
    // The next morning the day is history: its bar holds the fill too.
    world.clock.Advance(DemoTest::HongKong(8, 0).addDays(1).toSecsSinceEpoch() - *world.clock.now);
    world.Run(1);
    const std::vector<Bar> days = world.History("HKSECTOR", "BK1001", Quote::Day, "KLINE", day - 86400 * 7);
    const Bar* bar = BarOf(days, day);
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->volume, traded);
}

// The day just traded has its 历史分时 before the path holds it: after Hong Kong's and New York's
// close and after the index futures' 17:15 roll (the new day's night session), the day's
// minutes and statistics are the ones the market traded, as for any earlier day.
TEST(DemoDayRollTest, TheDayJustTradedHasItsHistoryMinutes)
{
    const struct
    {
        const char* exchange;
        const char* code;
        QDateTime moment;
        int seconds; // run from there
    } rows[] = {
        {"HKSE", "0700", DemoTest::HongKong(15, 58), 150},
        {"NASDAQ", "AAPL", DemoTest::NewYork(15, 58), 150},
        {"HKEX", "HSI2612", DemoTest::HongKong(17, 14, 50), 130},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.code);
        World world(row.moment);
        ASSERT_TRUE(world.started);
        world.Follow(row.exchange, row.code);
        ASSERT_TRUE(world.Followed({row.code}));
        world.Run(row.seconds);
        const QList<DemoMinute> traded = world.feed->TodayMinutes(world.Index(row.exchange, row.code));
        ASSERT_FALSE(traded.isEmpty());
        const qint64 day = traded.first().tradingDay;
        ASSERT_EQ(day, KestDemo::DemoMarketClock::TradingDay(world.Find(row.exchange, row.code), world.Now(row.exchange)))
            << "today's";
        ASSERT_TRUE(QTest::qWaitFor([&] { return world.statistics[row.code].back().tradingDay == day; },
                                    DemoTest::ReplyWait(10000)));
        const DemoTest::Statistics shown = world.statistics[row.code].back();

        const std::vector<Minute> minutes = world.OneDayMinutes(row.exchange, row.code, day);
        ASSERT_EQ(minutes.size(), std::size_t(traded.size())) << "历史分时 of today";
        for (int k = 0; k < traded.size(); ++k) {
            ASSERT_EQ(minutes[std::size_t(k)].time, traded[k].time) << k;
            ASSERT_DOUBLE_EQ(minutes[std::size_t(k)].price, traded[k].price) << k;
            ASSERT_EQ(minutes[std::size_t(k)].volume, traded[k].volume) << k;
        }
        const DemoTest::Statistics statistics = world.OneDayStatistics(row.exchange, row.code, day);
        EXPECT_EQ(statistics.tradingDay, day);
        EXPECT_DOUBLE_EQ(statistics.preClose, shown.preClose) << "昨收";
        EXPECT_DOUBLE_EQ(statistics.open, shown.open) << "今开";
        // A later day has none yet.
        const qint64 tomorrow = KestDemo::DemoMarketClock::TradingDaysBefore(world.Find(row.exchange, row.code), day, -1);
        EXPECT_TRUE(world.OneDayMinutes(row.exchange, row.code, tomorrow).empty());
    }
}

// The open is the day's first trade and is on the tape: the session's trades on the tick list
// start at its first second with a trade at 今开 (a US tape has its pre-market's before them),
// and the day's high and low are prices that traded, whether the list was asked before the open
// or first early in the day.
TEST(DemoDayRollTest, TheOpenIsTheTapesFirstTrade)
{
    const struct
    {
        const char* what;
        const char* exchange;
        const char* code;
        QDateTime moment;
        int seconds; // run from there
    } cases[] = {
        {"0700 followed before the open", "HKSE", "0700", DemoTest::HongKong(9, 29, 30), 51},
        {"0700 asked first after the open", "HKSE", "0700", DemoTest::HongKong(9, 30, 21), 0},
        {"AAPL followed before the open", "NASDAQ", "AAPL", DemoTest::NewYork(9, 29, 50), 31},
        {"AAPL asked first after the open", "NASDAQ", "AAPL", DemoTest::NewYork(9, 30, 40), 0},
        {"HSI2612 after the roll", "HKEX", "HSI2612", DemoTest::HongKong(17, 14, 50), 31},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        World world(c.moment);
        ASSERT_TRUE(world.started);
        world.Follow(c.exchange, c.code);
        ASSERT_TRUE(world.Followed({c.code}));
        // The handicap's tick list, asked before the moves when it is followed before the open.
        if (c.seconds > 0) {
            ASSERT_FALSE(world.Trades(c.exchange, c.code).empty());
        }
        world.Run(c.seconds);
        const int index = world.Index(c.exchange, c.code);
        const QList<DemoMinute> minutes = world.feed->TodayMinutes(index);
        ASSERT_FALSE(minutes.isEmpty());
        const qint64 day = minutes.first().tradingDay;
        const qint64 volume = world.feed->QuoteOf(index).volume;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return world.statistics[c.code].back().tradingDay == day
                       && world.snapshots[c.code].back().tradingDay == day
                       && world.snapshots[c.code].back().volume == volume;
            },
            DemoTest::ReplyWait(10000)));
        const DemoTest::Statistics statistics = world.statistics[c.code].back();
        const DemoTest::Snapshot header = world.snapshots[c.code].back();

        // A US day's tape begins with its pre-market: the session's trades follow it.
        const std::vector<Trade> listed = world.Trades(c.exchange, c.code);
        const auto open = std::find_if(listed.begin(), listed.end(),
                                       [&](const Trade& trade) { return trade.time >= minutes.first().time; });
        const std::vector<Trade> trades(open, listed.end());
        ASSERT_FALSE(trades.empty());
        EXPECT_EQ(trades.front().tradingDay, day);
        EXPECT_EQ(trades.front().time, minutes.first().time) << "at the session's first second";
        EXPECT_DOUBLE_EQ(trades.front().price, statistics.open) << "今开";
        const Bar tape = DemoTest::Joined(trades);
        EXPECT_DOUBLE_EQ(header.high, tape.high) << "最高";
        EXPECT_DOUBLE_EQ(header.low, tape.low) << "最低";
        EXPECT_EQ(header.volume, tape.volume);
    }
}

} // namespace
