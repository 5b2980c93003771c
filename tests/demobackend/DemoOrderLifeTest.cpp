// An order's life as its exchange counts the days, and the orders an exchange takes: an order
// placed outside its market's hours waits for the next session (and is a deal of the day it
// fills), a day order ends at its trading day's close, auction orders meet the auctions only,
// and prices lie on the grid.
#include "DemoOrderDesk.h"

#include "CReqHistOrder.h"
#include "CRspHistOrder.h"

#include <QTimeZone>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

using namespace DemoTest;
using KestDemo::DemoQuoteFeed;

// A Wednesday evening moment of Hong Kong or New York, or one of the days after.
QDateTime HongKongAt(int day, int hour, int minute)
{
    return DemoTest::HongKong(hour, minute).addDays(day - 16);
}
QDateTime NewYorkAt(int day, int hour, int minute)
{
    return DemoTest::NewYork(hour, minute).addDays(day - 16);
}

// A day order of the tables below: where and when it is placed, the moments it still waits
// (已报), the moment by which it has filled or ended, and the stamp of its end.
struct Life
{
    const char* label;
    QDateTime placed;
    const Channel& channel;
    const char* exchange;
    const char* symbol;
    const char* type;
    const char* asset;
    std::vector<QDateTime> waits;
    QDateTime then;
    const char* stamp;
};

class DemoOrderBookLife : public OrderDesk
{
protected:
    // Starts at the case's moment and places its buy of one at share of the last price (on
    // the grid), as the account's only waiting order; its number. *frozen: what the account
    // froze before it (its new-share applications).
    QString Begin(const Life& c, double share, std::string* frozen = nullptr)
    {
        Start(c.placed);
        CancelWaiting(c.channel);
        if (frozen)
            *frozen = Account(c.channel.token).used_pp;
        const KestDemo::Instrument* instrument = InstrumentOf(c.exchange, c.symbol);
        if (!instrument)
            return {};
        const double price = KestDemo::DemoPriceGrid(*instrument).Nearest(Touch(c.exchange, c.symbol).last * share);
        Form form = OrderForm(c.channel, c.exchange, c.symbol, c.type, 1, QString::number(price, 'f', 3), "B", c.asset);
        form["duration_type"] = "DayOrder";
        const QByteArray reply = Post(c.channel.add, form);
        EXPECT_EQ(Status(reply), 0) << reply.toStdString();
        return Number(reply);
    }

    // The order waits at each of the case's waits, among today's orders, with the account's
    // frozen amount as it was.
    void ExpectWaits(const Life& c, const QString& number, const std::string& frozen)
    {
        for (const QDateTime& moment : c.waits) {
            SCOPED_TRACE(moment.toString(Qt::ISODate).toStdString());
            MoveTo(moment);
            const std::optional<Listed> order = Today(c.channel, number);
            ASSERT_TRUE(order) << "among today's orders";
            EXPECT_EQ(order->status, "已报");
            EXPECT_EQ(Account(c.channel.token).used_pp, frozen);
        }
    }
};

// Orders placed after their market's close (Hong Kong's evening, New York's night, and the
// futures' break before their night session) wait, still frozen, past midnight and through
// an extended session they take no part in, and fill in the next session they belong to.
TEST_F(DemoOrderBookLife, AnOrderPlacedAfterTheCloseWaitsForItsNextSession)
{
    const Life cases[] = {
        {"Hong Kong's evening", HongKongAt(16, 20, 40), kStandardCalls, "HKEX", "00700", "L", nullptr,
         {HongKongAt(17, 0, 30), HongKongAt(17, 9, 29)}, HongKongAt(17, 9, 31), nullptr},
        {"New York's night", NewYorkAt(16, 21, 0), kIBCalls, "US", "AAPL", "LMT", nullptr,
         {NewYorkAt(17, 0, 30), NewYorkAt(17, 5, 0)}, NewYorkAt(17, 9, 31), nullptr},
        {"the futures before their night session", HongKongAt(16, 16, 45), kSTCalls, "FU", "HSI2612", "Limit",
         "ContractFutures", {HongKongAt(16, 17, 10)}, HongKongAt(16, 17, 16), nullptr},
    };
    for (const Life& c : cases) {
        SCOPED_TRACE(c.label);
        const QString number = Begin(c, 1.1);
        ASSERT_FALSE(number.isEmpty());
        ASSERT_FALSE(Touch(c.exchange, c.symbol).trading);
        const std::string frozen = Account(c.channel.token).used_pp;
        EXPECT_TRUE(Value(frozen) > 0 || &c.channel == &kSTCalls) << "a buy of shares freezes its amount";
        ExpectWaits(c, number, frozen);
        // The session's first book, as the order meets it (its fill then moves the price).
        DemoQuoteFeed::Touch open;
        MoveTo(c.then, [&] { open = Touch(c.exchange, c.symbol); });
        ASSERT_TRUE(open.trading);
        const std::optional<Listed> order = Today(c.channel, number);
        ASSERT_TRUE(order);
        EXPECT_EQ(order->status, "已成交");
        EXPECT_EQ(order->execPrice, Price(open.ask));
        const QTimeZone zone = KestDemo::DemoMarketClock::ZoneOf(QLatin1String(c.exchange));
        EXPECT_EQ(order->updated, KestDemo::DemoMarketClock::Stamp(zone, c.then.toSecsSinceEpoch()).toStdString());
    }
}

// An evening's order filled at the next morning's open is an order of the evening it was
// placed and a deal of the morning it was made: 历史成交 of that Thursday lists it, of the
// Wednesday not, and the history of orders the other way round.
TEST_F(DemoOrderBookLife, HistoryListsADealUnderTheDayOfItsFill)
{
    Start(HongKongAt(16, 22, 0));
    QByteArray reply;
    const QString number =
        Place(kStandardCalls, "HKEX", "00700", "L", 100, Touch("HKEX", "00700").last * 1.1, "B", nullptr, &reply);
    ASSERT_FALSE(number.isEmpty()) << reply.toStdString();
    MoveTo(HongKongAt(17, 9, 31));
    ASSERT_EQ(Today(kStandardCalls, number)->status, "已成交");
    const struct
    {
        const char* category; // "1": the deals
        const char* day;
        bool listed;
    } cases[] = {
        {"1", "2026-12-17", true},
        {"1", "2026-12-16", false},
        {"0", "2026-12-16", true},
        {"0", "2026-12-17", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.category) + " of " + c.day);
        const QByteArray body =
            Post("/trade/historyOrder", {{"token", kStandard}, {"tradeToken", "t"}, {"from_trade_date", c.day},
                                         {"to_trade_date", c.day}, {"category", c.category}, {"page", "1"},
                                         {"page_size", "100"}});
        const auto list = readers.ReadList<CReqHistOrder, CRspHistOrder>(body, &CRspHistOrder::GetHistOrders);
        const auto found = std::find_if(list.begin(), list.end(),
                                        [&](const auto& order) { return order.order_no == number.toStdString(); });
        EXPECT_EQ(found != list.end(), c.listed);
        for (const auto& order : list)
            EXPECT_EQ((c.category == std::string("1") ? order.updated_time : order.create_time).substr(0, 10), c.day)
                << order.order_no;
    }
}

// A day order lives for the trading day it belongs to and ends at that day's close, stamped
// then: Hong Kong's at 16:00 (one placed in the evening on the next day), a regular-session
// US one at 16:00 before the post-market, the futures' day-session one before the night
// session and their night-session one at the next day's close. Once ended it freezes nothing.
TEST_F(DemoOrderBookLife, ADayOrderEndsAtItsTradingDaysClose)
{
    const Life cases[] = {
        {"Hong Kong's day session", HongKongAt(16, 10, 30), kStandardCalls, "HKEX", "00700", "L", nullptr,
         {HongKongAt(16, 15, 59)}, HongKongAt(16, 16, 1), "2026-12-16 16:00:00"},
        {"Hong Kong's evening", HongKongAt(16, 20, 40), kStandardCalls, "HKEX", "00700", "L", nullptr,
         {HongKongAt(17, 0, 30), HongKongAt(17, 15, 59)}, HongKongAt(17, 16, 1), "2026-12-17 16:00:00"},
        {"New York's regular session", NewYorkAt(16, 10, 30), kIBCalls, "US", "AAPL", "LMT", nullptr,
         {NewYorkAt(16, 15, 59)}, NewYorkAt(16, 16, 1), "2026-12-16 16:00:00"},
        {"the futures' day session", HongKongAt(16, 10, 30), kSTCalls, "FU", "HSI2612", "Limit", "ContractFutures",
         {HongKongAt(16, 16, 29)}, HongKongAt(16, 17, 30), "2026-12-16 16:30:00"},
        {"the futures' night session", HongKongAt(16, 18, 0), kSTCalls, "FU", "HSI2612", "Limit", "ContractFutures",
         {HongKongAt(17, 0, 30), HongKongAt(17, 2, 59), HongKongAt(17, 16, 29)}, HongKongAt(17, 16, 31),
         "2026-12-17 16:30:00"},
    };
    for (const Life& c : cases) {
        SCOPED_TRACE(c.label);
        std::string before;
        const QString number = Begin(c, 0.8, &before);
        ASSERT_FALSE(number.isEmpty());
        ExpectWaits(c, number, Account(c.channel.token).used_pp);
        MoveTo(c.then);
        const std::optional<Listed> order = Detail(c.channel, number);
        ASSERT_TRUE(order);
        EXPECT_EQ(order->status, "已撤单");
        EXPECT_EQ(order->updated, c.stamp) << "at its day's close";
        EXPECT_EQ(Account(c.channel.token).used_pp, before) << "nothing frozen any more";
    }
}

class DemoOrderBookRules : public OrderDesk
{
};

// An at-auction limit order meets the auctions only: one placed in the continuous session,
// marketable there, waits for the closing auction and trades at the close; one placed before
// 09:15 trades in the opening auction at the price the session opens with, not at the ask.
TEST_F(DemoOrderBookRules, AnAuctionOrderTradesInTheAuctionsOnly)
{
    Start(DemoTest::HongKong(10, 55));
    const DemoQuoteFeed::Touch morning = Touch("HKEX", "00700");
    ASSERT_TRUE(morning.trading);
    QByteArray reply;
    const QString sell = Place(kStandardCalls, "HKEX", "00700", "I", 100, morning.bid * 0.9, "S", nullptr, &reply);
    ASSERT_FALSE(sell.isEmpty()) << reply.toStdString();
    EXPECT_EQ(Today(kStandardCalls, sell)->status, "已报") << "not in the continuous session";
    Move(60);
    EXPECT_EQ(Today(kStandardCalls, sell)->status, "已报");
    MoveTo(DemoTest::HongKong(15, 59));
    const double close = Touch("HKEX", "00700").last;
    MoveTo(DemoTest::HongKong(16, 1));
    std::optional<Listed> order = Today(kStandardCalls, sell);
    ASSERT_TRUE(order);
    EXPECT_EQ(order->status, "已成交");
    EXPECT_EQ(order->execPrice, Price(close)) << "at the closing price";
    EXPECT_EQ(order->updated, "2026-12-16 16:00:00");

    Start(DemoTest::HongKong(8, 0));
    const QString buy =
        Place(kIBCalls, "HKEX", "00700", "LOO", 100, Touch("HKEX", "00700").last * 1.1, "B", nullptr, &reply);
    ASSERT_FALSE(buy.isEmpty()) << reply.toStdString();
    MoveTo(DemoTest::HongKong(9, 31));
    const DemoQuoteFeed::Touch open = Touch("HKEX", "00700");
    ASSERT_TRUE(open.trading);
    ASSERT_LT(open.last, open.ask);
    order = Today(kIBCalls, buy);
    ASSERT_TRUE(order);
    EXPECT_EQ(order->status, "已成交");
    EXPECT_EQ(order->execPrice, Price(open.last)) << "at the opening price";
}

// Order types a market does not have are refused with the reason, and nothing is placed.
TEST_F(DemoOrderBookRules, AnOrderTypeItsMarketLacksIsRefused)
{
    Start(DemoTest::HongKong(10, 30));
    const struct
    {
        const Channel& channel;
        const char* exchange;
        const char* symbol;
        const char* type;
        const char* info;
    } cases[] = {
        {kStandardCalls, "US", "AAPL", "I", "美股不支持竞价限价单"},
        {kIBCalls, "US", "AAPL", "LOO", "美股不支持竞价限价单"},
        {kStandardCalls, "US", "AAPL", "E", "美股不支持增强限价单"},
        {kStandardCalls, "SHA", "601318", "M", "上海不支持市价单"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.symbol) + " " + c.type);
        const std::size_t before = TodaySize(c.channel);
        QByteArray reply;
        EXPECT_TRUE(Place(c.channel, c.exchange, c.symbol, c.type, 1, Touch(c.exchange, c.symbol).last, "B", nullptr,
                          &reply)
                        .isEmpty());
        EXPECT_EQ(Info(reply), QString::fromUtf8(c.info));
        EXPECT_EQ(TodaySize(c.channel), before) << "nothing placed";
    }
}

// A price off its exchange's grid is refused, naming the grid's prices beside it, whether it
// is placed, changed to, or a stop leg's; nothing is placed or changed.
TEST_F(DemoOrderBookRules, AnOffGridPriceIsRefused)
{
    Start(DemoTest::HongKong(10, 30));
    const double frozen = Value(Account(kStandard).used_pp);
    const struct
    {
        const Channel& channel;
        const char* exchange;
        const char* symbol;
        const char* type;
        const char* price;
        const char* asset;
        const char* info;
    } cases[] = {
        {kStandardCalls, "HKEX", "00700", "L", "300.100", nullptr, "委托价格不符合价位规则，可改为300.000或300.200"},
        {kStandardCalls, "HKEX", "00700", "E", "300.100", nullptr, "委托价格不符合价位规则，可改为300.000或300.200"},
        {kIBCalls, "US", "AAPL", "LMT", "150.005", nullptr, "委托价格不符合价位规则，可改为150.000或150.010"},
        {kSTCalls, "FU", "HSI2612", "Limit", "16500.500", "ContractFutures", "委托价格不符合价位规则，可改为16500或16501"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.symbol) + " " + c.price);
        const QByteArray reply =
            Post(c.channel.add, OrderForm(c.channel, c.exchange, c.symbol, c.type, 100, QLatin1String(c.price), "B", c.asset));
        EXPECT_NE(Status(reply), 0);
        EXPECT_EQ(Info(reply), QString::fromUtf8(c.info));
    }
    EXPECT_EQ(Value(Account(kStandard).used_pp), frozen) << "nothing placed";

    // The demo account's waiting 00700 buy at 330.000 cannot be changed to 300.100.
    const auto today = readers.Read<CRspTodayOrder>(Post(kStandardCalls.today, {{"token", kStandard}}))->list;
    const auto waiting = std::find_if(today.begin(), today.end(), [](const auto& o) { return o.order_status_desc == "已报"; });
    ASSERT_NE(waiting, today.end());
    const QByteArray changed = Post("/trade/orderActionUpdate", {{"token", kStandard}, {"tradeToken", "t"},
                                                                 {"order_no", QString::fromStdString(waiting->order_no)},
                                                                 {"price", "300.100"}, {"qty", waiting->qty.c_str()}});
    EXPECT_EQ(Info(changed), QStringLiteral("委托价格不符合价位规则，可改为300.000或300.200"));
    EXPECT_EQ(Today(kStandardCalls, QString::fromStdString(waiting->order_no))->status, "已报");
    EXPECT_EQ(Value(Account(kStandard).used_pp), frozen) << "the order as it was";

    const QByteArray leg = Post("/trade_ST/plOrderAddST",
                                {{"token", kST}, {"tradeToken", "t"}, {"exchange", "HKEX"}, {"symbol", "00700"},
                                 {"qty", "100"}, {"order_type", "Limit"}, {"profit_price", "420.100"},
                                 {"bs_flag", "S"}, {"asset_type", "CfdOnStock"}});
    EXPECT_EQ(Info(leg), QStringLiteral("委托价格不符合价位规则，可改为420.000或420.200"));
}

} // namespace
