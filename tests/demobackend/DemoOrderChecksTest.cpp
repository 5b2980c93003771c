// What the demo's order book checks and reserves: an order is checked again when it would
// fill, a close is never refused for margin, stop legs are checked and reserve as orders do,
// and matching looks only at the waiting orders of the instruments that moved.
#include "DemoOrderBook.h"
#include "DemoOrderDesk.h"
#include "DemoTestData.h"
#include "DemoTradeReaders.h"

#include "CRspPortfolIO.h"
#include "CRspPortfolioST.h"
#include "CRspTodayOrder.h"
#include "CRspTodayOrderST.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

using namespace DemoTest;
using KestDemo::AccountStart;
using KestDemo::DemoOrderBook;

KestDemo::Instrument Tencent()
{
    KestDemo::Instrument tencent;
    tencent.exchange = QStringLiteral("HKSE");
    tencent.code = QStringLiteral("0700");
    tencent.name = QStringLiteral("腾讯控股");
    tencent.decimals = 3;
    tencent.sessions = {930, 1200, 1300, 1600};
    return tencent;
}

KestDemo::Instrument Apple()
{
    KestDemo::Instrument apple;
    apple.exchange = QStringLiteral("NASDAQ");
    apple.code = QStringLiteral("AAPL");
    apple.name = QStringLiteral("苹果");
    apple.timezone = -5;
    apple.sessions = {930, 1600};
    return apple;
}

DemoOrderBook::Clock Wednesday()
{
    return [](const QString&) { return DemoTest::HongKong(10, 30).toSecsSinceEpoch(); };
}

// A market order placed while the market rests reserves at the ask then; the market opens
// higher. Shares the account can still pay for fill; beyond its cash (a cash account) or, for
// CFDs, beyond its available margin, the order is refused then, with its reason, and nothing
// moves.
TEST(DemoOrderBookFillChecks, AnOrderThatCanNoLongerBePaidForIsRefusedWhenItWouldFill)
{
    const struct
    {
        const char* label;
        bool cfd;    // an ST CFD order of 2,000, else a cash account's buy of 900 shares
        double open; // the ask the market opens with
        const char* status;
        const char* reason;
    } cases[] = {
        {"shares after a small gap up", false, 105, "已成交", ""},
        {"shares after a gap up beyond the cash", false, 112, "已拒绝", "购买力不足"},
        {"CFDs after a small gap up", true, 110, "已成交", ""},
        {"CFDs after a gap up beyond the margin", true, 300, "已拒绝", "可用保证金不足"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        auto touch = std::make_shared<DemoOrderBook::Touch>();
        touch->known = true;
        touch->last = 100;
        touch->bid = 99.8;
        touch->ask = 100.2;
        AccountStart start;
        start.margin = c.cfd;
        start.cash = {{QStringLiteral("HKD"), 100000.0}};
        DemoOrderBook book({Tencent()}, [touch](const QString&, const QString&) { return touch->last; },
                           [touch](const QString&, const QString&) { return *touch; }, {{"a", start}},
                           KestDemo::DemoRates(), {}, Wednesday());
        Form form{{"token", "a"}, {"tradeToken", "t"}, {"exchange", "HKEX"}, {"symbol", "00700"},
                  {"price", "0"},  {"bs_flag", "B"}};
        if (c.cfd) {
            form.insert("order_type", "Market");
            form.insert("qty", "2000");
            form.insert("asset_type", "CfdOnStock");
        } else {
            form.insert("order_type", "M");
            form.insert("qty", "900");
        }
        const QByteArray placed = c.cfd ? book.OrderAddST(form) : book.OrderAdd(form);
        ASSERT_EQ(QJsonDocument::fromJson(placed)["status"].toInt(-1), 0) << placed.toStdString();

        touch->trading = true;
        touch->ask = c.open;
        touch->last = c.open - 0.2;
        touch->bid = c.open - 0.4;
        book.Match();
        TradeReaders readers;
        const QByteArray today = book.TodayOrders({{"token", "a"}, {"category", "0"}});
        std::string status, reason, filled;
        if (c.cfd) {
            const auto list = readers.Read<CRspTodayOrderST>(today)->list;
            ASSERT_EQ(list.size(), 1u);
            status = list[0].order_status_desc;
            reason = list[0].reject_reason;
            filled = list[0].exec_qty;
        } else {
            const auto list = readers.Read<CRspTodayOrder>(today)->list;
            ASSERT_EQ(list.size(), 1u);
            status = list[0].order_status_desc;
            reason = list[0].reject_reason;
            filled = list[0].exec_qty;
        }
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(reason, c.reason);
        const auto account = readers.Read<CRspPortfolIO>(book.Portfolio({{"token", "a"}}));
        if (status == "已成交")
            continue;
        EXPECT_EQ(filled, "0");
        EXPECT_TRUE(account->products.empty()) << "nothing bought";
        EXPECT_EQ(account->used_pp, "0.00") << "nothing frozen any more";
        EXPECT_EQ(book.Cash("a").value("HKD"), 100000.0) << "nothing paid";
    }
}

// A CFD position bought up to the margin loses, and the available margin goes below zero.
// Closing it, all or part, by an order or by a stop-loss leg, at placing or when it fills, is
// never refused for margin: it opens nothing. Turning it into a short is checked for the short
// alone, against the margin the close frees.
TEST(DemoOrderBookFillChecks, AClosingOrderIsNeverRefusedForMargin)
{
    const struct
    {
        const char* label;
        bool stopLeg;      // a stop-loss leg (trigger, limit), else an order (type, limit)
        const char* type;
        int qty;           // sold of the 2,000 CFDs held
        double placedAt;   // the price when placed, the market trading when open is true
        bool open;
        double trigger;
        double limit;
        double fallsTo;    // the price the market then trades at
        const char* placing; // the placing reply's info
        const char* status;  // then, as today's orders list it
    } cases[] = {
        {"a sale of part below zero", false, "Limit", 500, 96, true, 0, 95.95, 96, "ok", "已成交"},
        {"a market sale of all below zero", false, "Market", 2000, 96, true, 0, 0, 96, "ok", "已成交"},
        {"a sale placed above zero that fills below it", false, "Limit", 2000, 100, false, 0, 95.95, 96, "ok",
         "已成交"},
        {"a stop-loss leg placed below zero", true, "StopLimit", 2000, 96, true, 94, 93.5, 93.9, "ok", "已成交"},
        {"a stop-loss leg triggered below zero", true, "StopLimit", 2000, 100, true, 96, 95.5, 95.9, "ok", "已成交"},
        {"a sale into a short the freed margin holds", false, "Limit", 2500, 96, true, 0, 95.95, 96, "ok", "已成交"},
        {"a sale into a short beyond the freed margin", false, "Limit", 4000, 96, true, 0, 95.95, 96,
         "可用保证金不足", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        auto touch = std::make_shared<DemoOrderBook::Touch>();
        const auto quote = [touch](double last, bool trading) {
            touch->known = true;
            touch->trading = trading;
            touch->last = last;
            touch->bid = last - 0.05;
            touch->ask = last + 0.05;
        };
        quote(c.placedAt, c.open);
        AccountStart start;
        start.cash = {{QStringLiteral("HKD"), 45000.0}};
        start.positions = {{QStringLiteral("00700"), QStringLiteral("CfdOnStock"), 2000, 100}};
        DemoOrderBook book({Tencent()}, [touch](const QString&, const QString&) { return touch->last; },
                           [touch](const QString&, const QString&) { return *touch; }, {{"a", start}},
                           KestDemo::DemoRates(), {}, Wednesday());
        TradeReaders readers;
        const auto held = [&] {
            for (const auto& product : readers.Read<CRspPortfolIO>(book.Portfolio({{"token", "a"}}))->products)
                if (product.symbol == "00700")
                    return int(Value(product.qty));
            return 0;
        };
        const auto available = [&] {
            return Value(readers.Read<CRspPortfolioST>(book.PortfolioST({{"token", "a"}}))->total_avail_margin);
        };
        if (c.placedAt < 100) {
            ASSERT_LT(available(), 0);
        }
        const auto price = [](double p) { return p > 0 ? QString::number(p, 'f', 3) : QStringLiteral("0"); };
        const Form form{{"token", "a"}, {"tradeToken", "t"}, {"exchange", "HKEX"}, {"symbol", "00700"},
                        {"order_type", c.type}, {"qty", QString::number(c.qty)}, {"bs_flag", "S"},
                        {"asset_type", "CfdOnStock"}, {"price", price(c.limit)}, {"loss_price", price(c.trigger)},
                        {"stop_limit_price", price(c.limit)}};
        const QJsonObject placed =
            QJsonDocument::fromJson(c.stopLeg ? book.PlOrderAddST(form) : book.OrderAddST(form)).object();
        EXPECT_EQ(placed["info"].toString(), QString::fromUtf8(c.placing));
        if (placed["status"].toInt(-1) != 0) {
            EXPECT_EQ(held(), 2000);
            continue;
        }
        const auto listed = [&] {
            return readers.Read<CRspTodayOrderST>(book.TodayOrders({{"token", "a"}, {"category", "0"}}))->list;
        };
        ASSERT_EQ(listed().size(), 1u);
        if (listed()[0].order_status_desc == "已报") {
            quote(c.fallsTo, true);
            ASSERT_LT(available(), 0) << "the fill meets a margin below zero";
            book.Match();
        }
        EXPECT_EQ(listed()[0].order_status_desc, c.status);
        EXPECT_EQ(listed()[0].reject_reason, "");
        EXPECT_EQ(held(), 2000 - c.qty);
    }
}

// The ST account's stop legs are checked and reserve what they would take, as orders do: a
// pair guarding the 2,000 00005 held takes them off sale (a sell or a second pair of them is
// refused), a lone leg beyond the available margin is refused, and a pair that would open a
// short holds the margin of its dearer leg, once.
class DemoOrderBookStopLegs : public OrderDesk
{
protected:
    QByteArray Legs(const char* symbol, const char* asset, const char* kind, int qty, double profit, double trigger,
                    double limit)
    {
        const KestDemo::DemoPriceGrid grid(*InstrumentOf("HKEX", symbol));
        const auto price = [&](double p) { return p > 0 ? QString::number(grid.Nearest(p), 'f', 3) : QString(); };
        return Post("/trade_ST/plOrderAddST",
                    {{"token", kST}, {"tradeToken", "t"}, {"exchange", "HKEX"}, {"symbol", symbol},
                     {"qty", QString::number(qty)}, {"order_type", kind}, {"bs_flag", "S"}, {"asset_type", asset},
                     {"profit_price", price(profit)}, {"loss_price", price(trigger)}, {"stop_limit_price", price(limit)}});
    }
};

TEST_F(DemoOrderBookStopLegs, LegsAreCheckedAndReserveWhatTheyWouldTake)
{
    Start(DemoTest::HongKong(10, 30));
    const double hsbc = Touch("HKEX", "00005").last;
    const QByteArray pair = Legs("00005", "Stock", "OCO", 2000, hsbc * 1.2, hsbc * 0.85, hsbc * 0.8);
    ASSERT_EQ(Status(pair), 0) << pair.toStdString();
    EXPECT_EQ(SymbolST("00005", "HKEX").avail_sell_qty, "0");
    QByteArray reply;
    EXPECT_TRUE(Place(kSTCalls, "HKEX", "00005", "Limit", 2000, hsbc * 1.1, "S", "Stock", &reply).isEmpty());
    EXPECT_EQ(Info(reply), QStringLiteral("可卖数量不足"));
    EXPECT_EQ(Info(Legs("00005", "Stock", "OCO", 2000, hsbc * 1.2, hsbc * 0.85, hsbc * 0.8)),
              QStringLiteral("可卖数量不足"));

    const double tencent = Touch("HKEX", "00700").last;
    const double before = Value(AccountST().total_avail_margin);
    EXPECT_EQ(Info(Legs("00700", "CfdOnStock", "Limit", 5000000, tencent * 1.05, 0, 0)),
              QStringLiteral("可用保证金不足"));
    EXPECT_EQ(Value(AccountST().total_avail_margin), before) << "nothing reserved";

    // 400 CFDs held: selling 1,000 opens a short of 600, 200 more than the long it closes.
    const double profit = KestDemo::DemoPriceGrid(*InstrumentOf("HKEX", "00700")).Nearest(tencent * 1.2);
    ASSERT_EQ(Status(Legs("00700", "CfdOnStock", "OCO", 1000, profit, tencent * 0.85, tencent * 0.8)), 0);
    EXPECT_NEAR(before - Value(AccountST().total_avail_margin), 200 * profit / 5, 0.011);
}

// Matching asks for the quotes of each instrument that has waiting orders once per price move,
// whatever their number, walks them only when the quotes moved, and asks nothing for
// instruments whose orders have all ended.
TEST(DemoOrderBookMatchWork, MatchingLooksOnlyAtWaitingOrdersOfInstrumentsThatMoved)
{
    auto asked = std::make_shared<std::map<QString, int>>();
    auto last = std::make_shared<double>(100);
    AccountStart start;
    start.cash = {{QStringLiteral("HKD"), 1e9}, {QStringLiteral("USD"), 1e9}};
    DemoOrderBook book({Tencent(), Apple()}, [last](const QString&, const QString&) { return *last; },
                       [asked, last](const QString&, const QString& code) {
                           ++(*asked)[code];
                           DemoOrderBook::Touch touch;
                           touch.known = touch.trading = true;
                           touch.last = *last;
                           touch.bid = *last - 0.2;
                           touch.ask = *last + 0.2;
                           return touch;
                       },
                       {{"a", start}}, KestDemo::DemoRates(), {}, Wednesday());
    QStringList numbers;
    const auto place = [&](const char* exchange, const char* symbol) {
        const QByteArray reply = book.OrderAdd({{"token", "a"}, {"tradeToken", "t"}, {"exchange", exchange},
                                                {"symbol", symbol}, {"order_type", "L"}, {"qty", "1"},
                                                {"price", "50.000"}, {"bs_flag", "B"}});
        numbers << QJsonDocument::fromJson(reply)["data"]["order_no"].toString();
    };
    for (int i = 0; i < 50; ++i)
        place("HKEX", "00700");
    place("US", "AAPL");
    asked->clear();
    book.Match();
    EXPECT_EQ(*asked, (std::map<QString, int>{{"0700", 1}, {"AAPL", 1}}));

    *last = 101; // both move, nothing meets a limit
    book.Match();
    EXPECT_EQ(*asked, (std::map<QString, int>{{"0700", 2}, {"AAPL", 2}}));

    for (const QString& number : numbers)
        ASSERT_EQ(QJsonDocument::fromJson(book.OrderCancel({{"token", "a"}, {"order_no", number}}))["status"].toInt(-1), 0);
    asked->clear();
    *last = 102;
    book.Match();
    EXPECT_TRUE(asked->empty()) << "no waiting orders, no quotes asked";
}

} // namespace
