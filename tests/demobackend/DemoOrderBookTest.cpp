// The demo's order book: what the client's today's-order lists show after its order calls.
#include "DemoOrderBook.h"
#include "DemoTestData.h"

#include "CMarketTime.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace {

using KestDemo::AccountStart;
using KestDemo::DemoOrderBook;
using Form = QMap<QString, QString>;

// The codes are in the exchange's own form, "0700" and "9988" under HKSE, while the tests order
// with the client's "00700" and "HKEX". Passing orders therefore also exercise the book's mapping
// between the two. An instrument missing from this list cannot be ordered, which the refusal test
// relies on with 09999.
QList<KestDemo::Instrument> Instruments()
{
    KestDemo::Instrument tencent;
    tencent.exchange = QStringLiteral("HKSE");
    tencent.code = QStringLiteral("0700");
    tencent.name = QStringLiteral("腾讯控股");
    // Session bounds as hhmm numbers, with a midday break. The final 1600 agrees with the 16:00:00
    // at which the day-order test expects an expired order to be cancelled.
    tencent.sessions = {930, 1200, 1300, 1600};
    KestDemo::Instrument apple;
    apple.exchange = QStringLiteral("NASDAQ");
    apple.code = QStringLiteral("AAPL");
    apple.name = QStringLiteral("苹果");
    // Apple is the one instrument here given a pool. The short-sell test needs that contrast:
    // Apple can be sold short up to 1000 shares, Tencent not at all.
    apple.shortPool = 1000;
    KestDemo::Instrument moutai;
    moutai.exchange = QStringLiteral("SH");
    moutai.code = QStringLiteral("600519");
    moutai.name = QStringLiteral("贵州茅台");
    KestDemo::Instrument alibaba;
    alibaba.exchange = QStringLiteral("HKSE");
    alibaba.code = QStringLiteral("9988");
    alibaba.name = QStringLiteral("阿里巴巴-SW");
    return {tencent, apple, moutai, alibaba};
}

// Text that does not parse to a JSON object gives an empty one, and missing keys then read as 0,
// an empty string or an empty array. That is why the tests can chain lookups without checking each
// level.
QJsonObject Read(const QByteArray& body)
{
    return QJsonDocument::fromJson(body).object();
}

// Builds the request form as the client sends it, with every value a string, so tests can pass
// malformed numbers such as "inf". The token alone picks the account, since the trade token is the
// same for all. Fields that only some calls use, such as asset_type and duration_type, are
// inserted by the tests that need them.
Form Order(const char* token, const char* exchange, const char* symbol, const char* type, const char* qty,
           const char* price, const char* side)
{
    return {{"token", token}, {"tradeToken", "t"}, {"exchange", exchange}, {"symbol", symbol},
            {"order_type", type}, {"qty", qty}, {"price", price}, {"bs_flag", side}};
}

// The exchange compared here is the instrument's own HKSE, not the HKEX of the order form. With a
// spread argument of 0.2 the expected figures come out at 0.2 on each side of the price: Hong Kong
// 388.0 bid and 388.4 ask, New York 190.3 bid and 190.7 ask. The fill prices, cash and average
// costs asserted below all derive from these four quotes, so changing a price here means
// recalculating them.
double FixedPrice(const QString& exchange, const QString&)
{
    return exchange == QLatin1String("HKSE") ? 388.2 : 190.5;
}

// GoogleTest constructs a new fixture for each TEST_F, so every test starts with a fresh book and
// no order carries over from one test to the next. Accounts come into being by token, as no
// starting accounts are passed in.
class DemoOrderBookTest : public ::testing::Test
{
protected:
    // A market that trades, two tenths between its bid and ask.
    DemoOrderBook book{Instruments(), &FixedPrice, DemoTest::OpenMarket(&FixedPrice, 0.2)};

    // Category "0" asks for all of the day's orders and "1" for the filled ones only. The rows
    // come newest first, so an order's index shifts when a later one is placed.
    QJsonArray Today(const char* token, const char* category)
    {
        return Read(book.TodayOrders({{"token", token}, {"category", category}}))["data"].toObject()["list"].toArray();
    }
};

// Takes one order that must wait and one that must fill through the lists, then cancels the
// waiting one. The limit of 380 lies below the Hong Kong ask of 388.4, so it cannot fill, while
// the market order fills at once.
TEST_F(DemoOrderBookTest, PlacedFilledAndCancelledOrdersShowUpInTheLists)
{
    const QJsonObject placed = Read(book.OrderAdd(Order("a", "HKEX", "00700", "L", "200", "380.000", "B")));
    ASSERT_EQ(placed["status"].toInt(), 0);
    // The number from the placing reply is the handle for cancelling, so this also checks that the
    // reply and the cancel call agree on it.
    const QString number = placed["data"].toObject()["order_no"].toString();
    ASSERT_EQ(Read(book.OrderAdd(Order("a", "US", "AAPL", "M", "3", "190.500", "B")))["status"].toInt(), 0);

    const QJsonArray all = Today("a", "0");
    ASSERT_EQ(all.size(), 2);
    const QJsonObject deal = all[0].toObject(); // newest first
    EXPECT_EQ(deal["symbol"].toString(), QStringLiteral("AAPL"));
    // The order was sent with exchange "US", but the list reports the instrument's own exchange.
    EXPECT_EQ(deal["market"].toString(), QStringLiteral("NASDAQ"));
    EXPECT_EQ(deal["order_status_desc"].toString(), QStringLiteral("已成交"));
    EXPECT_EQ(deal["exec_qty"].toString(), QStringLiteral("3"));
    // The form carried 190.500. A market order ignores that and takes the ask, 190.5 + 0.2 =
    // 190.7, shown with three decimals.
    EXPECT_EQ(deal["exec_price"].toString(), QStringLiteral("190.700")) << "the market order at the ask";
    const QJsonObject waiting = all[1].toObject();
    EXPECT_EQ(waiting["order_status_desc"].toString(), QStringLiteral("已报"));
    EXPECT_EQ(waiting["enable_cancel"].toString(), QStringLiteral("1"));
    EXPECT_EQ(waiting["name"].toString(), QStringLiteral("腾讯控股"));
    EXPECT_EQ(Today("a", "1").size(), 1);
    EXPECT_TRUE(Today("b", "0").isEmpty()) << "one book per account";

    EXPECT_EQ(Read(book.OrderCancel({{"token", "a"}, {"order_no", number}}))["status"].toInt(), 0);
    // Cancelling changes the status but keeps the row in its place, so the order is still at index
    // 1.
    EXPECT_EQ(Today("a", "0")[1].toObject()["order_status_desc"].toString(), QStringLiteral("已撤单"));
    // A cancelled order is no longer waiting, so cancelling the same number again must be refused.
    EXPECT_NE(Read(book.OrderCancel({{"token", "a"}, {"order_no", number}}))["status"].toInt(), 0);
}

// An order is stamped on the clock of its market, as the seeded ones are: Hong Kong time for
// 00700, New York time for AAPL, whatever the machine's zone.
TEST_F(DemoOrderBookTest, NewOrdersAreStampedOnTheirMarketsClock)
{
    ASSERT_EQ(Read(book.OrderAdd(Order("a", "HKEX", "00700", "L", "200", "380.000", "B")))["status"].toInt(), 0);
    // At 180 this buy stays below the ask of 190.7 and waits. Filling or not makes no difference
    // to the stamp of its creation.
    ASSERT_EQ(Read(book.OrderAdd(Order("a", "US", "AAPL", "L", "3", "180.000", "B")))["status"].toInt(), 0);
    const QJsonArray all = Today("a", "0");
    ASSERT_EQ(all.size(), 2);
    // Rows are newest first, so Apple, placed second, is row 0 and Tencent row 1. Hong Kong is
    // read with the China zone, which has the same UTC+8 offset.
    const struct
    {
        int row;
        CMarketTime::Zone zone;
    } cases[] = {{1, CMarketTime::Zone::China}, {0, CMarketTime::Zone::NewYork}};
    for (const auto& c : cases) {
        const QJsonObject order = all[c.row].toObject();
        SCOPED_TRACE(order["symbol"].toString().toStdString());
        // The text is "yyyy-MM-dd hh:mm:ss": ten characters of date, a separator, then the time
        // from position 11. It names no zone, so the expected market's zone is applied to turn it
        // into an instant.
        const QDateTime stamped =
            CMarketTime::At(QDate::fromString(order["create_time"].toString().left(10), Qt::ISODate),
                            QTime::fromString(order["create_time"].toString().mid(11), QStringLiteral("hh:mm:ss")),
                            c.zone);
        // Must come before the comparison, because a stamp in another format would parse to an
        // invalid date and the difference in seconds would mean nothing.
        ASSERT_TRUE(stamped.isValid()) << order["create_time"].toString().toStdString();
        // Two minutes allow for a slow run yet still expose a wrong zone, which would be hours
        // off: Hong Kong and New York differ by 12 or 13 hours.
        EXPECT_LE(qAbs(stamped.secsTo(QDateTime::currentDateTimeUtc())), 120);
    }
    // A cancel stamps its update the same way.
    const QString waiting = all[1].toObject()["order_no"].toString();
    // Row 1 is the Hong Kong order, hence the China zone when its update time is read back.
    ASSERT_EQ(Read(book.OrderCancel({{"token", "a"}, {"order_no", waiting}}))["status"].toInt(), 0);
    const QString updated = Today("a", "0")[1].toObject()["updated_time"].toString();
    const QDateTime cancelled = CMarketTime::At(QDate::fromString(updated.left(10), Qt::ISODate),
                                                QTime::fromString(updated.mid(11), QStringLiteral("hh:mm:ss")),
                                                CMarketTime::Zone::China);
    EXPECT_LE(qAbs(cancelled.secsTo(QDateTime::currentDateTimeUtc())), 120) << updated.toStdString();
}

// Each refused order breaks one rule, and the empty list afterwards proves that refusals leave no
// trace. Only then does a valid sale run, so its cash and holding figures start from the untouched
// account.
TEST_F(DemoOrderBookTest, RefusalsAndThePortfolioOfASymbol)
{
    // The exact code matters here, unlike in the other refusals: mainland shares on the standard
    // call answer 1108. The IB call accepts the same stock in a later test.
    EXPECT_EQ(Read(book.OrderAdd(Order("a", "SHA", "600519", "L", "100", "1500", "B")))["status"].toInt(), 1108);
    EXPECT_NE(Read(book.OrderAdd(Order("a", "HKEX", "09999", "L", "100", "10", "B")))["status"].toInt(), 0);
    EXPECT_NE(Read(book.OrderAdd(Order("a", "HKEX", "00700", "L", "0", "10", "B")))["status"].toInt(), 0);
    EXPECT_NE(Read(book.OrderAdd(Order("a", "HKEX", "00700", "X", "100", "10", "B")))["status"].toInt(), 0);
    // QString's conversion to double accepts "inf" as a number, so a check that the price merely
    // parses and is above zero would let it through.
    EXPECT_NE(Read(book.OrderAdd(Order("a", "HKEX", "00700", "L", "100", "inf", "S")))["status"].toInt(), 0);
    // The account holds 100 Apple shares, so 101 is the smallest quantity that must fail.
    EXPECT_NE(Read(book.OrderAdd(Order("a", "US", "AAPL", "PL", "101", "150", "S")))["status"].toInt(), 0)
        << "more than the holding";
    EXPECT_TRUE(Today("a", "0").isEmpty());

    // A sell at or below the bid fills: cash up, holding down.
    ASSERT_EQ(Read(book.OrderAdd(Order("a", "HKEX", "00700", "L", "500", "388.000", "S")))["status"].toInt(), 0);
    const QJsonObject portfolio =
        Read(book.PortfolioSymbol({{"token", "a"}, {"symbol", "00700"}, {"exchange", "HKEX"}}))["data"].toObject();
    // The sale of 500 from the starting 2000 leaves 1500. The limit of 388.000 equals the bid,
    // 388.2 - 0.2, which shows that equality is enough to fill.
    EXPECT_EQ(portfolio["avail_sell_qty"].toString(), QStringLiteral("1500"));
    // The starting cash of 500,000 plus 500 × 388.0 = 194,000 from the sale.
    EXPECT_EQ(portfolio["total_avail_cash"].toString(), QStringLiteral("694000.00"));
}

// Now on the markets' clocks at a Hong Kong moment.
DemoOrderBook::Clock ClockAt(const QDateTime& moment)
{
    // The moment is captured once as epoch seconds and the market argument is ignored, so every
    // market sees the same instant and time stands still for the book. Tests that need time to
    // move capture a shared counter instead.
    return [now = moment.toSecsSinceEpoch()](const QString&) { return now; };
}

// Checks the orders that a demo account is seeded with, by brokerage kind, and that they can be
// cancelled like placed ones. The standard and IB accounts share one shape and so one loop; the ST
// account has linked orders and a futures order and is checked apart.
TEST(DemoOrderBookSeeds, DemoAccountsStartWithTodaysOrdersAndCancelThem)
{
    // Hong Kong's 10:30 and New York's 10:30, on one Wednesday: every seeded hour has come.
    const qint64 hongKong = DemoTest::HongKong(10, 30).toSecsSinceEpoch();
    // A separate instant from Hong Kong's, hours later in real time. One shared instant would
    // leave New York in the night when Hong Kong reads 10:30, before its seeded orders are due.
    const qint64 newYork = DemoTest::NewYork(10, 30).toSecsSinceEpoch();
    const auto price = [](const QString&, const QString&) { return 100.0; };
    DemoOrderBook book{Instruments(), price, DemoTest::ClosedMarket(),
                       {{"std", AccountStart::Default("KestInternational")},
                        {"ib", AccountStart::Default("KestInteractive")},
                        {"st", AccountStart::Default("KestSaxo")}},
                       KestDemo::DemoRates(), {},
                       [=](const QString& market) {
                           // The book asks for the time by market, and the market's zone decides
                           // which of the two instants it gets.
                           return CMarketTime::ZoneOf(market) == CMarketTime::Zone::NewYork ? newYork : hongKong;
                       }};
    // Queries the book afresh on each call. Arrays fetched earlier are snapshots and do not show a
    // later cancel.
    const auto today = [&](const char* token, const char* category) {
        return Read(book.TodayOrders({{"token", token}, {"category", category}}))["data"].toObject()["list"].toArray();
    };
    const auto cancel = [&](const char* token, const QString& number) {
        return Read(book.OrderCancel({{"token", token}, {"order_no", number}}))["status"].toInt();
    };
    for (const char* token : {"std", "ib"}) {
        SCOPED_TRACE(token);
        const QJsonArray all = today(token, "0");
        ASSERT_EQ(all.size(), 3);
        // Three orders with two deals leaves one still waiting; it is the newest and so row 0
        // below.
        EXPECT_EQ(today(token, "1").size(), 2) << "the filled limit and market orders";
        const QJsonObject waiting = all[0].toObject();
        EXPECT_EQ(waiting["enable_cancel"].toString(), QStringLiteral("1"));
        // The fee currency of the order details.
        EXPECT_EQ(waiting["ccy"].toString(), QStringLiteral("HKD"));
        EXPECT_EQ(waiting["ccy_name"].toString(), QStringLiteral("港元"));
        EXPECT_EQ(all[2].toObject()["order_type_desc"].toString(), QStringLiteral("市价单"));
        // The cancel goes by the number in the snapshot; the next two lines must fetch the list
        // again to see its effect.
        EXPECT_EQ(cancel(token, waiting["order_no"].toString()), 0);
        EXPECT_EQ(today(token, "0")[0].toObject()["order_status_desc"].toString(), QStringLiteral("已撤单"));
        EXPECT_EQ(today(token, "0")[0].toObject()["enable_cancel"].toString(), QStringLiteral("0"));
    }

    const QJsonArray st = today("st", "0");
    ASSERT_EQ(st.size(), 4);
    const QJsonObject profit = st[0].toObject();
    const QJsonObject loss = st[1].toObject();
    EXPECT_EQ(profit["order_type_desc"].toString(), QStringLiteral("限价盘"));
    EXPECT_EQ(loss["order_type_desc"].toString(), QStringLiteral("止损限价盘"));
    EXPECT_EQ(loss["loss_price"].toString(), QStringLiteral("341.000"));
    // The take-profit order names its stop-loss partner by order number, which is how the list
    // ties the two together.
    EXPECT_EQ(profit["related_orders"].toArray(), QJsonArray{loss["order_no"]});
    EXPECT_EQ(st[2].toObject()["asset_type"].toString(), QStringLiteral("ContractFutures"));
    EXPECT_EQ(st[2].toObject()["future_type"].toString(), QStringLiteral("HSI"));
    EXPECT_EQ(st[2].toObject()["ccy_name"].toString(), QStringLiteral("港元")) << "Hong Kong futures";
    EXPECT_FALSE(st[2].toObject().contains("ccy")) << "ST records name their currency only";
    EXPECT_EQ(today("st", "1").size(), 1);
    // The pair is cancelled as one; an unknown number in the key cancels nothing.
    const QString pair = loss["order_no"].toString() + QLatin1Char(',') + profit["order_no"].toString();
    // The key is a comma-separated list of order numbers, here two real ones and one that does not
    // exist. The whole call must fail before either real order is touched, so the cancel is all or
    // nothing.
    EXPECT_NE(cancel("st", pair + QStringLiteral(",S999999")), 0);
    // Has to run between the two cancels: it shows that the failed one left the take-profit order
    // waiting.
    EXPECT_EQ(today("st", "0")[0].toObject()["enable_cancel"].toString(), QStringLiteral("1"));
    // The same two numbers without the unknown one succeed, stop-loss first, although the list
    // shows the take-profit first.
    EXPECT_EQ(cancel("st", pair), 0);
    for (int i : {0, 1})
        EXPECT_EQ(today("st", "0")[i].toObject()["order_status_desc"].toString(), QStringLiteral("已撤单"));
    EXPECT_TRUE(today("other", "0").isEmpty()) << "no demo account, no orders";
}

// A day order still waiting when its market's day ends is cancelled at the close and listed
// with that day's history; one good till cancelled waits on among today's orders; a fill
// stays among the deals of its day only.
TEST(DemoOrderBookDays, ADayOrderEndsWithItsDayAndAGoodTillCancelledOneWaitsOn)
{
    // The clock lambda copies this pointer, not the value, so the test can move the book's time
    // forward after the book has been built.
    auto now = std::make_shared<qint64>(DemoTest::HongKong(10, 30).toSecsSinceEpoch());
    DemoOrderBook book{Instruments(), &FixedPrice, DemoTest::OpenMarket(&FixedPrice, 0.2), {}, KestDemo::DemoRates(),
                       {}, [now](const QString&) { return *now; }};
    // At 300 the buy is far below the ask of 388.4 and cannot fill, so both copies of this form
    // are still waiting when the day ends. Without a duration_type it counts as a day order.
    Form day = Order("a", "HKEX", "00700", "L", "100", "300.000", "B");
    Form goodTillCancelled = day;
    goodTillCancelled.insert("duration_type", "GoodTillCancel");
    const auto number = [&](const QByteArray& reply) { return Read(reply)["data"].toObject()["order_no"].toString(); };
    const QString dayOrder = number(book.OrderAdd(day));
    const QString waitingOn = number(book.OrderAdd(goodTillCancelled));
    // A market order needs no usable price, hence "0". It fills at once and gives the test a deal
    // to see leaving today's list.
    const QString filled = number(book.OrderAdd(Order("a", "HKEX", "00700", "M", "100", "0", "B")));
    // Keyed by order number, so the comparisons below do not depend on the order of the rows, and
    // a missing or extra order shows up as a difference in the map.
    const auto statuses = [&](const QJsonArray& list) {
        std::map<QString, QString> found;
        for (const QJsonValue& order : list)
            found[order["order_no"].toString()] = order["order_status_desc"].toString();
        return found;
    };
    const auto today = [&](const char* category) {
        return statuses(Read(book.TodayOrders({{"token", "a"}, {"category", category}}))["data"].toObject()["list"].toArray());
    };
    using Statuses = std::map<QString, QString>;
    ASSERT_EQ(today("0"), (Statuses{{dayOrder, "已报"}, {waitingOn, "已报"}, {filled, "已成交"}}));
    // Cash frozen by waiting buys is quantity times limit price: two orders of 100 × 300 make
    // 60,000. The filled order is already paid for and freezes nothing.
    const double frozen = Read(book.Portfolio({{"token", "a"}}))["data"].toObject()["used_pp"].toString().toDouble();
    EXPECT_DOUBLE_EQ(frozen, 2 * 100 * 300.0);

    *now += 24 * 3600;
    // Only the clock has moved and the test makes no call to end the day, so asking for the list
    // must itself be enough for the day order to expire.
    EXPECT_EQ(today("0"), (Statuses{{waitingOn, "已报"}}));
    EXPECT_TRUE(today("1").empty()) << "yesterday's deal";
    // Leaving out the category lists filled and unfilled orders alike. Both dates are the day of
    // placing and the range includes its ends, so one day can be asked for this way.
    const QJsonArray yesterday =
        Read(book.HistoryOrders({{"token", "a"}, {"from_trade_date", "2026-12-16"}, {"to_trade_date", "2026-12-16"}}))
            ["data"].toObject()["list"].toArray();
    // The order that is good till cancelled appears here under the day it was placed while also
    // remaining in today's list.
    EXPECT_EQ(statuses(yesterday), (Statuses{{dayOrder, "已撤单"}, {waitingOn, "已报"}, {filled, "已成交"}}));
    for (const QJsonValue& order : yesterday) {
        if (order["order_no"].toString() == dayOrder) {
            // The stamp is the close of the order's own day, not 10:30 the next morning, when the
            // book was next asked.
            EXPECT_EQ(order["updated_time"].toString(), "2026-12-16 16:00:00") << "at the close";
        }
    }
    // Expiry released the day order's 30,000 of the 60,000; the other 30,000 stays frozen.
    EXPECT_DOUBLE_EQ(Read(book.Portfolio({{"token", "a"}}))["data"].toObject()["used_pp"].toString().toDouble(),
                     100 * 300.0)
        << "only the order still waiting freezes";
}

// Asks for history over several ranges at three moments of the week. Seeded orders have dates
// relative to the clock, so the counts must hold on a trading morning, before the open and at a
// weekend alike.
TEST(DemoOrderBookSeeds, HistoryListsTheDaysAskedFor)
{
    // On a Wednesday morning once the seeded orders' hours have come; on a Monday morning
    // before them and on a Saturday, the week still holds them all.
    for (const QDateTime& moment :
         {DemoTest::HongKong(11, 0), DemoTest::HongKong(7, 30).addDays(-2), DemoTest::HongKong(12, 0).addDays(3)}) {
    SCOPED_TRACE(moment.toString(Qt::ISODate).toStdString());
    DemoOrderBook book{Instruments(), [](const QString&, const QString&) { return 100.0; }, DemoTest::ClosedMarket(),
                       {{"std", AccountStart::Default("KestInternational")}, {"st", AccountStart::Default("KestSaxo")}},
                       KestDemo::DemoRates(), {}, ClockAt(moment)};
    // The record pages ask by the brokerage's (Hong Kong) date.
    const QDate today = moment.date();
    // ISO dates sort as text in calendar order, so the checks below can compare these strings
    // directly.
    const auto day = [&](int daysAgo) { return today.addDays(-daysAgo).toString(QStringLiteral("yyyy-MM-dd")); };
    // The default page size of 100 is well above the number of seeded orders, so only the call
    // that passes "2" sees paging.
    const auto history = [&](const char* token, const QString& from, const QString& to, const char* category,
                             const char* pageSize = "100") {
        return Read(book.HistoryOrders({{"token", token}, {"from_trade_date", from}, {"to_trade_date", to},
                                        {"category", category}, {"page_size", pageSize}}));
    };
    const auto list = [](const QJsonObject& reply) { return reply["data"].toObject()["list"].toArray(); };
    const auto days = [](const QJsonArray& rows) {
        QStringList out;
        for (const QJsonValue& row : rows)
            out << row.toObject()["create_time"].toString().left(10);
        return out;
    };

    const struct
    {
        const char* token;
        int orders; // in the default week, today's included
        // Each sum is today's share plus that of the earlier days. For "std" that is 2 of today's
        // 3 orders filled and 3 of the earlier 4.
        int deals;
    } cases[] = {{"std", 3 + 4, 2 + 3}, {"st", 4 + 4, 1 + 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.token);
        const QJsonArray week = list(history(c.token, day(7), day(0), "0"));
        ASSERT_EQ(week.size(), c.orders);
        const QStringList dates = days(week);
        // Walking the rows backwards must give rising dates. Equal neighbours pass, which is
        // needed because several orders fall on the same day.
        EXPECT_TRUE(std::is_sorted(dates.rbegin(), dates.rend())) << "newest first";
        for (const QString& date : dates)
            EXPECT_TRUE(date >= day(7) && date <= day(0)) << date.toStdString();
        const QJsonArray deals = list(history(c.token, day(7), day(0), "1"));
        EXPECT_EQ(deals.size(), c.deals);
        // A row in the deals category must have executed something; an unfilled order would show a
        // quantity of "0".
        for (const QJsonValue& deal : deals)
            EXPECT_NE(deal.toObject()["exec_qty"].toString(), QStringLiteral("0"));
        // This range ends the day before the default week begins, so it shares no date with it and
        // the older order is not counted in the sums above.
        EXPECT_EQ(list(history(c.token, day(14), day(8), "0")).size(), 1) << "the order twelve days back";
        EXPECT_EQ(list(history(c.token, day(7), day(0), "0", "2")).size(), 2) << "one page";
        EXPECT_TRUE(list(history(c.token, day(0), day(7), "0")).isEmpty()) << "from after to";
    }
    // With the newest first, the last row is the oldest.
    EXPECT_EQ(list(history("st", day(7), day(0), "0")).last().toObject()["asset_type"].toString(),
              QStringLiteral("ContractFutures"))
        << "the oldest of the week";
    // An empty date, an impossible month and a word are each answered with an error. A well-formed
    // range that is merely reversed gives an empty list instead.
    for (const QString& bad : {QString(), QStringLiteral("2024-13-01"), QStringLiteral("yesterday")}) {
        const QJsonObject reply = history("std", bad, day(0), "0");
        EXPECT_NE(reply["status"].toInt(), 0) << bad.toStdString();
        EXPECT_TRUE(list(reply).isEmpty());
    }
    EXPECT_TRUE(list(history("other", day(7), day(0), "0")).isEmpty()) << "no demo account, no history";
    }
}

// What a demo account holds follows from its deals: walking its history and today's deals
// from the holdings before them, no stock is held short except where it could be (an IB
// short held now, or one within a short-sell pool), and so a deal of the history is never
// missing from what is held.
TEST(DemoOrderBookSeeds, TheDealsOfTheHistoryAddUpToWhatIsHeld)
{
    const KestDemo::DemoData data = DemoTest::RepositoryData();
    // A copy, so that the default start of each brokerage kind can join the accounts of the demo
    // data. The map's key serves as the account's token from here on.
    QMap<QString, AccountStart> accounts = data.accountStarts;
    for (const char* broker : {"KestInternational", "KestHongKong", "KestInteractive", "KestSaxo"})
        accounts.insert(QStringLiteral("default ") + QLatin1String(broker), AccountStart::Default(QLatin1String(broker)));
    // Deals carry the trade code, so instruments are matched by TradeCode rather than by their
    // exchange code. A symbol that no instrument has counts as not shortable.
    const auto shortable = [&](const QString& symbol) {
        for (const KestDemo::Instrument& instrument : data.instruments)
            if (DemoOrderBook::TradeCode(instrument) == symbol)
                return instrument.shortPool > 0;
        return false;
    };
    // Once every seeded hour has come, and on a Monday before they have (today's then
    // happened on the Friday before).
    for (const QDateTime& moment : {DemoTest::HongKong(11, 0), DemoTest::HongKong(7, 30).addDays(-2)}) {
        SCOPED_TRACE(moment.toString(Qt::ISODate).toStdString());
        DemoOrderBook book{data.instruments, [](const QString&, const QString&) { return 100.0; },
                           DemoTest::ClosedMarket(), accounts, data.rates, {}, ClockAt(moment)};
        for (auto account = accounts.cbegin(); account != accounts.cend(); ++account) {
            // A start without a brokerage gets no seeded orders, so there would be no deals to
            // walk and the minimum count below would fail.
            if (account->broker.isEmpty())
                continue;
            const QString token = account.key();
            SCOPED_TRACE(token.toStdString());
            const bool ib = account->broker == QLatin1String("KestInteractive");
            std::map<QString, int> held; // asset type|symbol → shares
            // The ST portfolio call is used for every kind of account because its rows carry the
            // asset type, which keeps a stock apart from a CFD on the same symbol.
            for (const QJsonValue& row :
                 Read(book.PortfolioST({{"token", token}}))["data"].toObject()["products"].toArray())
                held[row["asset_type"].toString() + '|' + row["symbol"].toString()] = row["qty"].toString().toInt();
            // The range is wide enough to take in every seeded deal, today's included. A deal left
            // out would make the rewound holdings wrong.
            QJsonArray deals = Read(book.HistoryOrders({{"token", token}, {"from_trade_date", "2000-01-01"},
                                                        {"to_trade_date", "2100-01-01"}, {"category", "1"}}))["data"]
                                   .toObject()["list"]
                                   .toArray();
            // Keeps the test from passing on an empty history, where the walk would check no deal
            // at all.
            ASSERT_GE(deals.size(), 3);
            // Starts from what is held now and is rewound to the holdings before the first deal,
            // while held itself stays as the reference for shorts open today.
            std::map<QString, int> position = held;
            std::vector<std::pair<QString, int>> walk; // oldest first
            // The list is newest first, so running it from the end puts the walk in the order in
            // which the deals happened.
            for (int i = deals.size() - 1; i >= 0; --i) {
                const QJsonObject deal = deals[i].toObject();
                // Rows without an asset type are plain stock. Filling it in makes the key equal to
                // the one built from the portfolio.
                const QString asset = deal["asset_type"].toString().isEmpty() ? QStringLiteral("Stock")
                                                                             : deal["asset_type"].toString();
                // Signed shares: a buy adds and a sell takes away. If 2000 are held now and the
                // only deal was a buy of 200, rewinding gives 1800 before it.
                const int shares = deal["exec_qty"].toString().toInt() * (deal["bs_flag"].toString() == "B" ? 1 : -1);
                walk.emplace_back(asset + '|' + deal["symbol"].toString(), shares);
                // A symbol bought and fully sold again is absent from the portfolio; the map then
                // starts it at 0, which is its holding today.
                position[walk.back().first] -= shares;
            }
            // Only stock is checked, as CFDs and futures may be held short. Looking up held can
            // insert a 0 for a missing key, which is harmless to the loops below because they
            // iterate position and walk, not held.
            const auto check = [&](const QString& key, int shares, const char* when) {
                const QString symbol = key.section('|', 1);
                if (key.startsWith(QLatin1String("Stock|")) && shares < 0) {
                    EXPECT_TRUE(ib && (held[key] < 0 || shortable(symbol)))
                        << symbol.toStdString() << " held " << shares << " " << when;
                }
            };
            for (const auto& [key, shares] : position)
                check(key, shares, "before the history");
            // Replays the deals forward. The addition happens inside the call, so each check sees
            // the holding just after its deal, and a brief short between two deals is caught even
            // if the totals at both ends are fine.
            for (const auto& [key, shares] : walk)
                check(key, position[key] += shares, "after a deal");
        }
    }
}

// A demo account's first lists already show what its market has done to its seeded waiting
// orders: the next price move of a market that stands still changes none of them (the ST
// account's futures order, below the price, is filled with its lots held from the start).
TEST(DemoOrderBookSeeds, TheFirstListsAgreeWithTheNext)
{
    const KestDemo::DemoData data = DemoTest::RepositoryData();
    const QString st = QStringLiteral("demo-token-900003");
    // Only the futures contract has a real price; every other code quotes 0. The contract is
    // therefore the one whose seeded order is expected to fill.
    const auto price = [](const QString&, const QString& code) {
        return code == QLatin1String("HSI2612") ? 15900.0 : 0.0;
    };
    DemoOrderBook book{data.instruments, price, DemoTest::OpenMarket(price, 1), {{st, data.accountStarts.value(st)}},
                       data.rates, {}, ClockAt(DemoTest::HongKong(10, 30))};
    // Puts order statuses and the futures quantity in one map, so a single comparison covers both.
    // The "held" key exists only if the contract is in the portfolio.
    const auto lists = [&] {
        std::map<QString, QString> shown; // order → status, and the futures held
        for (const QJsonValue& order :
             Read(book.TodayOrders({{"token", st}, {"category", "0"}}))["data"].toObject()["list"].toArray())
            shown[order["order_no"].toString()] = order["order_status_desc"].toString();
        for (const QJsonValue& row : Read(book.PortfolioST({{"token", st}}))["data"].toObject()["products"].toArray())
            if (row["symbol"].toString() == QLatin1String("HSI2612"))
                shown[QStringLiteral("held")] = row["qty"].toString();
        return shown;
    };
    // Must be taken before Match, which stands in for the next price move. A seeded order that was
    // due to fill but still shown as waiting would change between the two readings.
    const std::map<QString, QString> first = lists();
    book.Match();
    EXPECT_EQ(lists(), first);
    EXPECT_EQ(first.at(QStringLiteral("held")), "4") << "two held and the two bought";
}

// The IB calls: their order-type texts, short sells within the pool of a shortable stock,
// and the IB per-symbol figures.
TEST_F(DemoOrderBookTest, IBOrdersSellShortOnlyWithinThePool)
{
    // The standard and IB calls each accept only their own type texts: "L" and "M" against "LMT"
    // and "MKT". The next check tries the reverse.
    EXPECT_NE(Read(book.OrderAddIB(Order("ib", "US", "AAPL", "L", "1", "190", "B")))["status"].toInt(), 0)
        << "a standard order type";
    EXPECT_NE(Read(book.OrderAdd(Order("a", "US", "AAPL", "LMT", "1", "190", "B")))["status"].toInt(), 0)
        << "an IB order type on the standard call";
    // 100 held: 300 sells 200 short (at the bid); beyond the pool is refused; Tencent has no pool.
    ASSERT_EQ(Read(book.OrderAddIB(Order("ib", "US", "AAPL", "LMT", "300", "180", "S")))["status"].toInt(), 0);
    // One share more than the pool of 1000.
    EXPECT_NE(Read(book.OrderAddIB(Order("ib", "US", "AAPL", "MKT", "1001", "0", "S")))["status"].toInt(), 0);
    // 2000 Tencent shares are held, so selling 2100 would leave 100 short, and without a pool even
    // that is refused.
    EXPECT_NE(Read(book.OrderAddIB(Order("ib", "HKEX", "00700", "LOO", "2100", "380", "S")))["status"].toInt(), 0);
    // The same sale that the IB account was just allowed, so the refusal comes from the kind of
    // call and not from the quantity or price.
    EXPECT_NE(Read(book.OrderAdd(Order("a", "US", "AAPL", "L", "300", "180", "S")))["status"].toInt(), 0)
        << "the standard account never sells short";
    EXPECT_EQ(Read(book.OrderAddIB(Order("ib", "SHA", "600519", "LMT", "100", "1500", "B")))["status"].toInt(), 0)
        << "1108 belongs to the standard account";

    const QJsonArray all = Today("ib", "0");
    // Only the short sale and the Moutai buy were accepted. The sale is older and so row 1.
    ASSERT_EQ(all.size(), 2);
    EXPECT_EQ(all[1].toObject()["order_type_desc"].toString(), QStringLiteral("限价单"));
    // The sell limit of 180 lies below the bid of 190.3, so it fills immediately.
    EXPECT_EQ(all[1].toObject()["order_status_desc"].toString(), QStringLiteral("已成交"));
    const QJsonObject apple =
        Read(book.PortfolioSymbolIB({{"token", "ib"}, {"symbol", "AAPL"}, {"exchange", "US"}}))["data"].toObject();
    EXPECT_EQ(apple["avail_sell_qty"].toString(), QStringLiteral("0")) << "short: nothing to sell";
    EXPECT_EQ(apple["ccy"].toString(), QStringLiteral("USD"));
    EXPECT_EQ(apple["t_plus_0"].toString(), QStringLiteral("不限")) << "far above 25,000 US dollars";
    // The figure is still the full pool although 200 shares have just been sold short.
    EXPECT_EQ(apple["avail_short_qty"].toString(), QStringLiteral("1000"));
    // The cash of the instrument's currency: the 57,090 US dollars of the short sale.
    EXPECT_EQ(apple["total_avail_cash"].toString(), QStringLiteral("57090.00"));
    const QJsonObject tencent =
        Read(book.PortfolioSymbolIB({{"token", "ib"}, {"symbol", "00700"}, {"exchange", "HKEX"}}))["data"].toObject();
    // The refused sale of 2100 left the holding untouched.
    EXPECT_EQ(tencent["avail_sell_qty"].toString(), QStringLiteral("2000"));
    EXPECT_EQ(tencent["ccy"].toString(), QStringLiteral("HKD"));
}

// The ST call: its order types, the asset type kept with the order, and shorts only for
// CFDs and futures.
TEST_F(DemoOrderBookTest, STOrdersCarryTheirAssetTypeAndOnlyDerivativesGoShort)
{
    // Fixes symbol, market and price, so that the results below differ only by order type,
    // quantity, side and asset type.
    const auto place = [&](const char* type, const char* qty, const char* side, const char* asset) {
        Form form = Order("st", "HKEX", "00700", type, qty, "380", side);
        form.insert("asset_type", asset);
        return Read(book.OrderAddST(form))["status"].toInt();
    };
    EXPECT_EQ(place("Limit", "100", "B", "Stock"), 0);
    EXPECT_NE(place("Limit", "2500", "S", "Stock"), 0) << "a stock sells only the 2,100 held";
    // The same size that was refused as stock passes as a CFD, since the limit on short selling
    // depends on the asset type sent with the order and not on the symbol.
    EXPECT_EQ(place("Market", "2500", "S", "CfdOnStock"), 0) << "a CFD may go short";
    EXPECT_NE(place("L", "100", "B", "Stock"), 0) << "a standard order type";
    EXPECT_NE(place("Limit", "100", "B", ""), 0) << "no asset type";

    const QJsonArray all = Today("st", "0"); // newest first
    // Five calls, of which two were accepted; the refused ones are not listed.
    ASSERT_EQ(all.size(), 2);
    EXPECT_EQ(all[0].toObject()["asset_type"].toString(), QStringLiteral("CfdOnStock"));
    EXPECT_EQ(all[0].toObject()["order_type_desc"].toString(), QStringLiteral("市价单"));
    EXPECT_EQ(all[0].toObject()["order_status_desc"].toString(), QStringLiteral("已成交"));
    EXPECT_EQ(all[1].toObject()["asset_type"].toString(), QStringLiteral("Stock"));
}

TEST(DemoOrderBookStarts, ThePortfolioListsLongsAndShortsWithTheirAverageCost)
{
    // What an IB account starts with, without a demo account's orders.
    AccountStart shortSeller = AccountStart::Default(QStringLiteral("KestInteractive"));
    // Keeps the positions, including the short, but drops the brokerage that would bring seeded
    // orders with it, so the costs below depend only on the orders placed here.
    shortSeller.broker.clear();
    DemoOrderBook book{Instruments(), &FixedPrice, DemoTest::OpenMarket(&FixedPrice, 0.2), {{"p", shortSeller}}};
    // Reads each symbol's quantity and average cost as the texts the client gets, so the rounding
    // to three decimals is checked as well.
    const auto products = [&] {
        std::map<QString, std::pair<QString, QString>> held; // symbol → (qty, cost)
        const QJsonObject reply = Read(book.Portfolio({{"token", "p"}}));
        EXPECT_EQ(reply["status"].toInt(), 0);
        for (const QJsonValue& row : reply["data"].toObject()["products"].toArray())
            held[row["symbol"].toString()] = {row["qty"].toString(), row["avg_cost"].toString()};
        return held;
    };
    using Held = std::map<QString, std::pair<QString, QString>>;
    // A short is listed with a negative quantity and a positive cost.
    EXPECT_EQ(products(), (Held{{"00700", {"2000", "366.800"}}, {"AAPL", {"100", "181.200"}}, {"09988", {"-500", "86.100"}}}));
    // Filed under the trade market, where the chart's position cost is looked up.
    for (const QJsonValue& row : Read(book.Portfolio({{"token", "p"}}))["data"].toObject()["products"].toArray())
        EXPECT_EQ(row["exchange"].toString(), row["symbol"].toString() == "AAPL" ? "US" : "HKEX") << row["symbol"].toString().toStdString();

    // A filled buy averages the cost in at its price (the ask); buying back the short closes it.
    ASSERT_EQ(Read(book.OrderAdd(Order("p", "HKEX", "00700", "L", "200", "390.000", "B")))["status"].toInt(), 0);
    // Buying exactly the 500 held short brings the position to zero, and its row must then
    // disappear rather than remain with a quantity of 0.
    ASSERT_EQ(Read(book.OrderAdd(Order("p", "HKEX", "09988", "M", "500", "0", "B")))["status"].toInt(), 0);
    // Tencent's new cost is (2000 × 366.8 + 200 × 388.4) / 2200 = 811,280 / 2200 = 368.764. Paying
    // the limit of 390 instead of the ask would have given 368.909.
    EXPECT_EQ(products(), (Held{{"00700", {"2200", "368.764"}}, {"AAPL", {"100", "181.200"}}}));
    // A short cannot be sold further.
    EXPECT_NE(Read(book.OrderAdd(Order("q", "HKEX", "09988", "M", "100", "0", "S")))["status"].toInt(), 0);
}

// The accounts of the standard and global kinds, with data of their own or not, hold no
// short at the start: they could not have opened one.
TEST(DemoOrderBookStarts, OnlyTheIBAccountStartsWithAShort)
{
    // The empty name covers a start without a brokerage. The IB case expects a short, which shows
    // that the loop below can find one.
    const struct
    {
        const char* broker;
        bool shorts;
    } cases[] = {{"KestInternational", false}, {"KestHongKong", false}, {"", false}, {"KestInteractive", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.broker);
        bool shorts = false;
        // The loop runs over a member of a temporary. Binding to that member directly keeps the
        // whole temporary alive for the length of the loop.
        for (const AccountStart::Position& position : AccountStart::Default(QLatin1String(c.broker)).positions)
            shorts = shorts || position.shares < 0;
        EXPECT_EQ(shorts, c.shorts);
    }
    const KestDemo::DemoData data = DemoTest::RepositoryData();
    for (const char* token : {"demo-token-900007", "demo-token-900008"}) { // users without data of their own
        SCOPED_TRACE(token);
        // Stricter than the loop above: a position of zero shares would fail here too.
        for (const AccountStart::Position& position : data.accountStarts.value(QLatin1String(token)).positions)
            EXPECT_GT(position.shares, 0) << position.symbol.toStdString();
    }
}

// An IB account below 25,000 US dollars of net assets makes three round trips of a day within
// five trading days, as its help page says: a trip counts until four trading days after its
// own have passed. One at or above that is not limited.
TEST(DemoOrderBookDayTrades, BelowTwentyFiveThousandDollarsThreeRoundTripsInFiveTradingDays)
{
    // Shared with the clock lambda so that the test can step through the trading days. The New
    // York time matters because the trips are in Apple, whose trading day is New York's.
    auto now = std::make_shared<qint64>(DemoTest::NewYork(10, 30).toSecsSinceEpoch()); // a Wednesday
    AccountStart small;
    // Below the 25,000 threshold, and far enough that the trips cannot lift it over.
    small.cash = {{"USD", 20000.0}};
    AccountStart large;
    large.cash = {{"USD", 100000.0}};
    DemoOrderBook book{Instruments(), &FixedPrice, DemoTest::OpenMarket(&FixedPrice, 0.2),
                       {{"small", small}, {"large", large}}, KestDemo::DemoRates(), {},
                       [now](const QString&) { return *now; }};
    // Buys 10 at 190.7 and sells them at 190.3, so each trip costs 4 dollars and ends flat. That
    // hardly moves the net assets, which keeps each account on its side of the threshold. A failed
    // ASSERT here leaves only the lambda, not the test.
    const auto roundTrip = [&](const char* token) {
        for (const char* side : {"B", "S"})
            ASSERT_EQ(Read(book.OrderAddIB(Order(token, "US", "AAPL", "MKT", "10", "0", side)))["status"].toInt(), 0);
    };
    const auto left = [&](const char* token) {
        return Read(book.PortfolioIB({{"token", token}}))["data"].toObject()["t_plus_0"].toString();
    };
    // The per-symbol call must report the same count as the account call, since the limit belongs
    // to the account.
    const auto symbolLeft = [&](const char* token) {
        return Read(book.PortfolioSymbolIB({{"token", token}, {"exchange", "US"}, {"symbol", "AAPL"}}))["data"]
            .toObject()["t_plus_0"]
            .toString();
    };
    // Moves by calendar days, so weekends have to be included in the number passed in.
    const auto later = [&](int days) { *now += days * 24 * 3600; };

    EXPECT_EQ(left("small"), "3");
    roundTrip("small");
    roundTrip("small");
    // Two of the three trips are used up.
    EXPECT_EQ(left("small"), "1");
    EXPECT_EQ(symbolLeft("small"), "1");
    // Four trips are more than a small account is allowed, so the unlimited answer below is not
    // just an unused allowance.
    for (int i = 0; i < 4; ++i)
        roundTrip("large");
    EXPECT_EQ(left("large"), QStringLiteral("不限"));
    EXPECT_EQ(symbolLeft("large"), QStringLiteral("不限"));

    later(1); // Thursday
    EXPECT_EQ(left("small"), "1") << "Wednesday's trips still count";
    roundTrip("small");
    roundTrip("small");
    // Four trips now count against three, and the figure stops at 0 instead of going negative. The
    // orders themselves were still accepted with only one trip left.
    EXPECT_EQ(left("small"), "0");
    // Thursday plus five calendar days. Wednesday, Thursday, Friday, Monday and Tuesday are the
    // five trading days, so the first two trips count for the last time.
    later(5); // Tuesday: five trading days from the first
    EXPECT_EQ(left("small"), "0");
    later(1); // Wednesday
    // The first Wednesday's two trips have dropped out and Thursday's two remain, so 3 - 2 = 1.
    EXPECT_EQ(left("small"), "1") << "Thursday's trips still count";
    later(1);
    // Thursday's trips have now dropped out as well, and the full allowance is back.
    EXPECT_EQ(left("small"), "3");
}

} // namespace
