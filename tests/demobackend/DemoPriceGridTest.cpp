// Every price the demo serves lies on its exchange's grid as the client's order panels know it
// (Hong Kong's spread table, 0.01 for the mainland and US stocks, an index point for the Hong
// Kong futures): snapshots, order books, trades, minutes, bars and limits, read through the
// client's data center and judged by the order panel's own tick check.
#include "DemoPriceGrid.h"
#include "DemoWorld.h"

#include "MarketTables.h"
#include "TradeOperationManage.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using DemoTest::World;
namespace Quote = Tavrel::DataModule::Quote;

// The step the order panel takes down from the price (futures: one index point).
double PanelTick(const KestDemo::Instrument& instrument, double price)
{
    const QString market = ExchangeToTradeMarket.value(instrument.exchange);
    // Both ticks go into GetPriceTick with a starting value, so a market whose ticks it leaves
    // unset keeps one point for futures and 0.01 elsewhere instead of an uninitialised step.
    double down = market == QLatin1String("FU") ? 1.0 : 0.01;
    double up = down;
    TradeOperationManage::GetPriceTick(price, &down, &up, market);
    return down;
}

// The price is judged by the step below it, not the one above. The two can differ where one price
// band meets the next, and a price on such an edge is reached from below by the lower band's step.
bool OnGrid(const KestDemo::Instrument& instrument, double price)
{
    return TradeOperationManage::CheckTickSize(price, PanelTick(instrument, price)) == TradeOperationManage::Check_Ok;
}

// A macro and not a function, so that a failure is reported at the line that used it. Six decimals
// are printed so that a price slightly off the grid is not rounded back onto it in the message.
#define EXPECT_ON_GRID(instrument, price, what) \
    EXPECT_TRUE(OnGrid(instrument, price)) << (what) << " " << QString::number(price, 'f', 6).toStdString()

bool Traded(const KestDemo::Instrument& instrument)
{
    // HKSE holds the Hong Kong stocks and HKEX the index futures. An index has no orders and so no
    // tick to keep, which is why it is left out even on a listed exchange.
    static const QStringList exchanges = {"HKSE", "NASDAQ", "NYSE", "SH", "SZ", "HKEX"};
    return exchanges.contains(instrument.exchange) && !instrument.index;
}

TEST(DemoPriceGridTest, EveryPriceLiesOnItsExchangesGrid)
{
    // The two markets' sessions do not overlap, so one moment alone would leave the other market's
    // live prices unchecked.
    const struct
    {
        const char* what;
        QDateTime moment;
    } moments[] = {
        {"Hong Kong and the mainland trade", DemoTest::HongKong(10, 30)},
        {"New York trades", DemoTest::NewYork(11, 0)},
    };
    for (const auto& m : moments) {
        SCOPED_TRACE(m.what);
        // Each moment gets its own world, so the snapshots and books checked below belong to that
        // moment only.
        World world(m.moment);
        ASSERT_TRUE(world.started);
        std::vector<std::string> codes;
        for (const KestDemo::Instrument& instrument : world.data.instruments)
            if (Traded(instrument)) {
                world.Follow(instrument.exchange.toStdString(), instrument.code.toStdString());
                codes.push_back(instrument.code.toStdString());
            }
        ASSERT_TRUE(world.Followed(codes));
        world.Run(20);
        // Snapshots arrive through the event loop, so the test waits up to ten seconds for more
        // than five of them. Either stock will do, because only one of the two markets is open at
        // each moment.
        ASSERT_TRUE(QTest::qWaitFor([&] { return world.snapshots["0700"].size() > 5 || world.snapshots["AAPL"].size() > 5; },
                                    10000));
        // Walked by index because the feed's minutes below are asked for by the instrument's
        // position in this list.
        for (int i = 0; i < world.data.instruments.size(); ++i) {
            const KestDemo::Instrument& instrument = world.data.instruments[i];
            if (!Traded(instrument))
                continue;
            const std::string code = instrument.code.toStdString();
            SCOPED_TRACE(code);
            for (const DemoTest::Snapshot& snapshot : world.snapshots[code]) {
                for (const double price : {snapshot.last, snapshot.limitUp, snapshot.limitDown})
                    EXPECT_ON_GRID(instrument, price, "snapshot");
                // Without volume there is no trade to give the day a high and a low, so these two
                // are checked only once something has traded.
                if (snapshot.volume > 0) {
                    EXPECT_ON_GRID(instrument, snapshot.high, "high");
                    EXPECT_ON_GRID(instrument, snapshot.low, "low");
                }
                // Fatal, because the lines below read the first bid without a further check.
                ASSERT_EQ(snapshot.bids.size(), 5u);
                // The last trade at the best bid or ask, whole steps of the grid apart, outward.
                EXPECT_TRUE(snapshot.last == snapshot.bids[0] || snapshot.last == snapshot.asks[0]) << snapshot.last;
                const double spread = snapshot.asks[0] - snapshot.bids[0];
                // Taken downwards from the best ask, since that is the side on which the bid lies.
                // With a step of 0.2, an ask of 300.2 and a bid of 300.0 are exactly one step
                // apart.
                const double step = PanelTick(instrument, snapshot.asks[0]);
                EXPECT_GE(spread, step - 1e-9);
                // std::remainder measures to the nearest multiple, so rounding error on either
                // side stays near zero. For a step of 0.2, a spread of 0.3999999999 gives about
                // -0.0000000001, where fmod would give almost 0.2.
                EXPECT_NEAR(std::remainder(spread, step), 0, 1e-9);
                for (std::size_t k = 0; k < snapshot.bids.size(); ++k) {
                    EXPECT_ON_GRID(instrument, snapshot.bids[k], "bid");
                    EXPECT_ON_GRID(instrument, snapshot.asks[k], "ask");
                    if (k > 0) {
                        EXPECT_LT(snapshot.bids[k], snapshot.bids[k - 1]) << k;
                        EXPECT_GT(snapshot.asks[k], snapshot.asks[k - 1]) << k;
                    }
                }
            }
            for (const std::vector<double>& book : world.levelTwo[code]) {
                EXPECT_EQ(book.size(), 20u);
                for (const double price : book)
                    EXPECT_ON_GRID(instrument, price, "level two");
            }
            for (const KestDemo::DemoMinute& minute : world.feed->TodayMinutes(i))
                for (const double price : {minute.price, minute.open, minute.high, minute.low})
                    EXPECT_ON_GRID(instrument, price, "minute");
            // The static reply's step is the grid's at the previous close.
            const DemoTest::Static fixed = world.StaticOf(instrument.exchange.toStdString(), code);
            // Started at zero, unlike in PanelTick, so that a tick GetPriceTick does not set can
            // be told apart below and replaced by one index point.
            double down = 0;
            double up = 0;
            TradeOperationManage::GetPriceTick(instrument.preClose, &down, &up,
                                               ExchangeToTradeMarket.value(instrument.exchange));
            EXPECT_DOUBLE_EQ(fixed.minPriceChange, up > 0 ? up : 1.0) << "the static reply's step";
        }
        // Trades and earlier days of a few, each band of Hong Kong's table among them.
        for (const auto& [exchange, code] : {std::pair{"HKSE", "0700"}, std::pair{"HKSE", "9988"}, std::pair{"HKSE", "0003"},
                                             std::pair{"HKSE", "1810"}, std::pair{"NASDAQ", "AAPL"},
                                             std::pair{"SH", "600519"}, std::pair{"HKEX", "HSI2612"}}) {
            SCOPED_TRACE(code);
            const KestDemo::Instrument& instrument = world.Find(exchange, code);
            for (const DemoTest::Trade& trade : world.Trades(exchange, code))
                EXPECT_ON_GRID(instrument, trade.price, "trade");
            const std::vector<DemoTest::Bar> days = world.History(exchange, code, Quote::Day, "KLINE", *world.clock.now, 100);
            // A short or empty reply fails here; the loop below would pass on it with nothing to
            // check.
            EXPECT_EQ(days.size(), 100u);
            for (const DemoTest::Bar& bar : days)
                for (const double price : {bar.open, bar.high, bar.low, bar.close})
                    EXPECT_ON_GRID(instrument, price, "day bar");
        }
    }
}

// The data files' starting prices lie on the grid, and the grid's steps are the client's.
TEST(DemoPriceGridTest, TheGridIsTheClientsAndTheDataFilesKeepToIt)
{
    const KestDemo::DemoData data = DemoTest::RepositoryData();
    for (const KestDemo::Instrument& instrument : data.instruments) {
        SCOPED_TRACE(instrument.code.toStdString());
        // The grid's own check covers indexes too, as it stands before the skip; the order panel's
        // check follows for traded instruments only.
        EXPECT_TRUE(KestDemo::DemoPriceGrid(instrument).OnGrid(instrument.preClose));
        EXPECT_TRUE(KestDemo::DemoPriceGrid(instrument).OnGrid(instrument.open));
        if (!Traded(instrument))
            continue;
        EXPECT_ON_GRID(instrument, instrument.preClose, "previous close");
        EXPECT_ON_GRID(instrument, instrument.open, "open");
    }
    // Only the exchange is filled in, so the steps compared below come from exchange and price
    // alone.
    KestDemo::Instrument hongKong;
    hongKong.exchange = QStringLiteral("HKSE");
    KestDemo::Instrument us;
    us.exchange = QStringLiteral("NASDAQ");
    // The rows refer to the two instruments above instead of copying them. Several prices sit on
    // or just below a round figure, such as 9.99 and 10, 199.9 and 200, or 4998 and 5000, where
    // the steps up and down may differ.
    const struct
    {
        const KestDemo::Instrument& instrument;
        double price;
    } prices[] = {{hongKong, 0.2},  {hongKong, 0.25},  {hongKong, 0.4}, {hongKong, 9.99}, {hongKong, 10},
                  {hongKong, 15.5}, {hongKong, 20},    {hongKong, 81.25}, {hongKong, 199.9}, {hongKong, 200},
                  {hongKong, 368.4}, {hongKong, 1000}, {hongKong, 1850}, {hongKong, 4998}, {hongKong, 5000},
                  {hongKong, 6000}, {us, 0.999},       {us, 1},          {us, 189.95}};
    for (const auto& p : prices) {
        SCOPED_TRACE(p.price);
        const QString market = ExchangeToTradeMarket.value(p.instrument.exchange);
        double down = 0;
        double up = 0;
        TradeOperationManage::GetPriceTick(p.price, &down, &up, market);
        EXPECT_DOUBLE_EQ(KestDemo::DemoPriceGrid(p.instrument).DownTick(p.price), down);
        EXPECT_DOUBLE_EQ(KestDemo::DemoPriceGrid(p.instrument).UpTick(p.price), up);
        // One step up uses the upper tick and one step down the lower, so a single shared step
        // would fail at a price where the two differ.
        EXPECT_DOUBLE_EQ(KestDemo::DemoPriceGrid(p.instrument).Step(p.price, 1), p.price + up);
        EXPECT_DOUBLE_EQ(KestDemo::DemoPriceGrid(p.instrument).Step(p.price, -1), p.price - down);
        // A third of a step above the price is nearer to it than to the next one, so Nearest must
        // go back and Ceil must go on. For the US stock at 189.95 with a step of 0.01, about
        // 189.9533 gives 189.95 and 189.96.
        const double between = p.price + up / 3;
        EXPECT_DOUBLE_EQ(KestDemo::DemoPriceGrid(p.instrument).Nearest(between), p.price);
        EXPECT_DOUBLE_EQ(KestDemo::DemoPriceGrid(p.instrument).Ceil(between), p.price + up);
    }
}

} // namespace
