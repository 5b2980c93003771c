// The demo's order book as a small exchange on the demo's own quotes, through the calls the
// client makes and the client's own readers of the replies: an order fills only while its
// market trades, at the best opposite price of the book the quotes show; a waiting order
// fills when the price comes to it, and the lists, positions and figures follow; every money
// move checks what is free; amounts move in cents and every record keeps the demo's clock.
#include "DemoMarketClock.h"
#include "DemoOrderDesk.h"

#include "CReqHistOrder.h"
#include "CReqHistoryOrderIB.h"
#include "CReqIPOOrders.h"
#include "CRspCashIO.h"
#include "CRspCcyordersIB.h"
#include "CRspHistOrder.h"
#include "CRspHistoryOrderIB.h"
#include "CRspHistoryOrderST.h"
#include "CRspIPOOrders.h"
#include "CRspInstantRepayIB.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <string>

namespace {

using namespace DemoTest;
using KestDemo::DemoQuoteFeed;

class DemoOrderBookMatching : public OrderDesk
{
};

// Hong Kong's stocks and futures and New York are all closed at 09:10 in Hong Kong (20:10 in
// New York, after its post-market): orders wait. At 09:31 Hong Kong trades and its orders
// fill at the first prices of the session, at the ask for a buy and the bid for a sell; New
// York's order still waits.
TEST_F(DemoOrderBookMatching, AnOrderOfAClosedMarketWaitsAndFillsAtTheFirstPriceOfItsSession)
{
    Start(DemoTest::HongKong(9, 10));
    const struct
    {
        const Channel& channel;
        const char* exchange;
        const char* symbol;
        const char* type;
        int qty;
        double limit; // of the last price; 0: a market order
        const char* side;
        const char* asset;
        bool hongKong;
    } cases[] = {
        {kStandardCalls, "HKEX", "00700", "L", 100, 1.1, "B", nullptr, true},
        {kStandardCalls, "HKEX", "00005", "M", 400, 0, "S", nullptr, true}, // 全平
        {kIBCalls, "HKEX", "00700", "LMT", 100, 0.9, "S", nullptr, true},
        {kSTCalls, "FU", "HSI2612", "Limit", 1, 1.1, "B", "ContractFutures", true},
        {kIBCalls, "US", "AAPL", "LMT", 10, 1.1, "B", nullptr, false},
    };
    QStringList numbers;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.symbol);
        const DemoQuoteFeed::Touch touch = Touch(c.exchange, c.symbol);
        ASSERT_TRUE(touch.known);
        ASSERT_FALSE(touch.trading);
        QByteArray reply;
        numbers << Place(c.channel, c.exchange, c.symbol, c.type, c.qty, touch.last * c.limit, c.side, c.asset, &reply);
        ASSERT_FALSE(numbers.last().isEmpty()) << reply.toStdString();
        const std::optional<Listed> order = Today(c.channel, numbers.last());
        ASSERT_TRUE(order);
        EXPECT_EQ(order->status, "已报");
        EXPECT_EQ(order->execQty, "0");
        EXPECT_FALSE(Today(c.channel, numbers.last(), "1")) << "no deal";
    }

    // The books at the session's first prices, as the waiting orders meet them: each fill
    // then trades and moves the price on.
    std::map<std::string, DemoQuoteFeed::Touch> met;
    Move(21 * 60, [&] {
        for (const auto& c : cases)
            met[c.symbol] = Touch(c.exchange, c.symbol);
    });
    for (int i = 0; i < int(std::size(cases)); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.symbol);
        const DemoQuoteFeed::Touch& touch = met[c.symbol];
        ASSERT_EQ(touch.trading, c.hongKong);
        const std::optional<Listed> order = Today(c.channel, numbers[i]);
        ASSERT_TRUE(order);
        if (!c.hongKong) {
            EXPECT_EQ(order->status, "已报");
            continue;
        }
        EXPECT_EQ(order->status, "已成交");
        EXPECT_EQ(order->execPrice, Price(c.side == std::string("B") ? touch.ask : touch.bid));
        EXPECT_EQ(order->updated.substr(11), "09:31:00") << "at the session's first price";
        EXPECT_TRUE(Today(c.channel, numbers[i], "1")) << "among the deals";
    }
}

// In a session a marketable order fills at once at the best opposite price of the book shown,
// not at its limit: Hong Kong in its morning, the US in its pre-market (at the pre-market's
// own price) and its post-market. An order short of the book waits.
TEST_F(DemoOrderBookMatching, AMarketableOrderFillsAtTheBestOppositePriceNotAtItsLimit)
{
    const struct
    {
        QDateTime moment;
        const Channel& channel;
        const char* exchange;
        const char* symbol;
        const char* type;
        double limit; // of the opposite price; 0: a market order
        const char* side;
        bool fills;
    } cases[] = {
        {DemoTest::HongKong(10, 30), kStandardCalls, "HKEX", "00700", "L", 1.01, "B", true},
        {DemoTest::HongKong(10, 30), kStandardCalls, "HKEX", "00005", "E", 1.01, "B", true},
        {DemoTest::HongKong(10, 30), kStandardCalls, "HKEX", "00005", "L", 0.99, "S", true},
        {DemoTest::HongKong(10, 30), kStandardCalls, "HKEX", "00700", "M", 0, "B", true},
        {DemoTest::HongKong(10, 30), kStandardCalls, "HKEX", "00700", "L", 0.99, "B", false},
        {DemoTest::NewYork(7, 49), kIBCalls, "US", "AAPL", "LMT", 1.01, "B", true},
        {DemoTest::NewYork(7, 49), kIBCalls, "US", "AAPL", "MKT", 0, "S", true},
        {DemoTest::NewYork(17, 10), kIBCalls, "US", "AAPL", "LMT", 0.99, "S", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.moment.toString(Qt::ISODate).toStdString() + " " + c.symbol + " " + c.type);
        Start(c.moment);
        const DemoQuoteFeed::Touch touch = Touch(c.exchange, c.symbol);
        ASSERT_TRUE(touch.trading);
        ASSERT_LT(touch.bid, touch.ask);
        const bool buy = c.side == std::string("B");
        const double opposite = buy ? touch.ask : touch.bid;
        const double limit = c.limit > 0 ? opposite * c.limit : 0;
        QByteArray reply;
        const QString number = Place(c.channel, c.exchange, c.symbol, c.type, 10, limit, c.side, nullptr, &reply);
        ASSERT_FALSE(number.isEmpty()) << reply.toStdString();
        const std::optional<Listed> order = Today(c.channel, number);
        ASSERT_TRUE(order);
        EXPECT_EQ(order->status, c.fills ? "已成交" : "已报");
        if (c.fills) {
            EXPECT_EQ(order->execPrice, Price(opposite));
            EXPECT_EQ(order->execQty, "10");
        }
    }
}

// A waiting sell above the bid and a waiting buy below the ask: whichever the price comes to
// first fills, at the book's price then, and today's deals, the position, the cash and the
// account's figures all show that fill and nothing else.
TEST_F(DemoOrderBookMatching, AWaitingOrderFillsWhenThePriceComesToItAndTheRepliesAgree)
{
    Start(DemoTest::HongKong(10, 30));
    const CRspPortfolIO before = Account(kStandard);
    const double cashBefore = Cash(kStandard, "HKD");
    const DemoQuoteFeed::Touch start = Touch("HKEX", "00005");
    ASSERT_TRUE(start.trading);
    const QString sell = Place(kStandardCalls, "HKEX", "00005", "L", 100, start.ask, "S");
    const QString buy = Place(kStandardCalls, "HKEX", "00005", "L", 100, start.bid, "B");
    ASSERT_FALSE(sell.isEmpty());
    ASSERT_FALSE(buy.isEmpty());
    for (const QString& number : {sell, buy})
        ASSERT_EQ(Today(kStandardCalls, number)->status, "已报");

    // The morning's moves, until the bid reaches the sell's limit or the ask the buy's.
    DemoQuoteFeed::Touch touch = start;
    for (int second = 0; second < 5000 && touch.bid < start.ask && touch.ask > start.bid; ++second)
        Move(1, [&] { touch = Touch("HKEX", "00005"); });
    const bool sold = touch.bid >= start.ask;
    ASSERT_TRUE(sold || touch.ask <= start.bid) << "the price never came to either order";
    const QString filled = sold ? sell : buy;
    const QString other = sold ? buy : sell;
    const double price = sold ? touch.bid : touch.ask;
    const std::optional<Listed> deal = Today(kStandardCalls, filled, "1");
    ASSERT_TRUE(deal) << "among today's deals";
    EXPECT_EQ(deal->status, "已成交");
    EXPECT_EQ(deal->execPrice, Price(price));
    EXPECT_EQ(Today(kStandardCalls, other)->status, "已报");
    ASSERT_EQ(Status(Post(kStandardCalls.cancel, {{"token", kStandard}, {"tradeToken", "t"}, {"order_no", other}})), 0);

    const double amount = std::round(100 * price * 100) / 100;
    const CRspPortfolIO after = Account(kStandard);
    EXPECT_EQ(Quantity(after, "00005"), Quantity(before, "00005") + (sold ? -100 : 100));
    EXPECT_NEAR(Cash(kStandard, "HKD") - cashBefore, sold ? amount : -amount, 1e-6);
    EXPECT_NEAR(Value(after.total_avail_cash) - Value(before.total_avail_cash), sold ? amount : -amount, 1e-6);
    EXPECT_EQ(after.used_pp, before.used_pp) << "nothing more frozen";
}

// Withdrawals and exchanges take only what no waiting order or application holds; beyond
// its free cash the IB account borrows for an exchange as far as its margin allows.
TEST_F(DemoOrderBookMatching, AWithdrawalOrExchangeBeyondTheAvailableCashIsRefused)
{
    Start(DemoTest::HongKong(10, 30));
    // The standard account: its waiting 00700 buy and its application hold part of its cash.
    const double available = Value(Account(kStandard).total_avail_cash);
    const double cash = Cash(kStandard, "HKD");
    ASSERT_GT(cash - available, 2000);
    const auto withdraw = [&](double amount) {
        return Post("/trade/cashOut", {{"token", kStandard}, {"tradeToken", "t"}, {"ccy", "HKD"},
                                       {"amount", QString::number(amount, 'f', 2)}});
    };
    const QByteArray refused = withdraw(available + 1000);
    EXPECT_NE(Status(refused), 0);
    EXPECT_TRUE(Info(refused).startsWith(QStringLiteral("可提金额不足：港元最多可提"))) << Info(refused).toStdString();
    EXPECT_NEAR(Cash(kStandard, "HKD"), cash, 1e-6) << "nothing taken";
    EXPECT_EQ(Status(withdraw(available - 1000)), 0);
    EXPECT_NEAR(Value(Account(kStandard).total_avail_cash), 1000, 1e-6);

    // The IB account: a waiting AAPL buy holds US dollars, which neither the order panel nor
    // the currency desk shows or may spend again; the desk borrows beyond the rest.
    const double dollars = DeskBalance("USD");
    const DemoQuoteFeed::Touch apple = Touch("US", "AAPL");
    ASSERT_FALSE(apple.trading);
    const double limit = std::round(apple.last * 0.9);
    ASSERT_FALSE(Place(kIBCalls, "US", "AAPL", "LMT", 50, limit, "B").isEmpty());
    const double free = dollars - 50 * limit;
    EXPECT_NEAR(Value(SymbolIB("AAPL", "US").total_avail_cash), free, 1e-6);
    EXPECT_NEAR(DeskBalance("USD"), free, 1e-6);
    const double rate = data.rates.Rate("USD", "HKD");
    const auto exchange = [&](double pay) {
        return Post("/trade_IB/swapIB", {{"token", kIB}, {"tradeToken", "t"}, {"from_ccy", "USD"}, {"to_ccy", "HKD"},
                                         {"qty", QString::number(pay * rate, 'f', 2)}});
    };
    const QByteArray beyond = exchange(free + 1000000);
    EXPECT_NE(Status(beyond), 0);
    EXPECT_TRUE(Info(beyond).startsWith(QStringLiteral("美元可用现金不足，超出部分超过账户可融资额度"))) << Info(beyond).toStdString();
    EXPECT_NEAR(DeskBalance("USD"), free, 1e-6);
    EXPECT_NEAR(Value(SymbolIB("AAPL", "US").total_avail_cash), free, 1e-6) << "still held for the buy";
    ASSERT_EQ(Status(exchange(free + 500)), 0) << "500 borrowed";
    EXPECT_NEAR(DeskBalance("USD"), -500, 0.011);
    EXPECT_NEAR(Value(SymbolIB("AAPL", "US").total_avail_cash), -500, 0.011);
}

// The ST account: CFDs and futures need free margin, shares its own buying power (the cash
// as far as the margin allows); a waiting buy holds cash and margin; a waiting sell holds its
// shares in the per-symbol figures too.
TEST_F(DemoOrderBookMatching, TheSTAccountChecksMarginAndBuyingPowerAndReservesWhatWaits)
{
    Start(DemoTest::HongKong(10, 30));
    const CRspPortfolioST before = AccountST();
    const struct
    {
        const char* exchange;
        const char* symbol;
        const char* asset;
        int qty;
        const char* refusal;
    } beyond[] = {
        {"HKEX", "00700", "CfdOnStock", 5000000, "可用保证金不足"},
        {"FU", "HSI2612", "ContractFutures", 100, "可用保证金不足"},
        {"HKEX", "00700", "CfdOnStock", -5000000, "可用保证金不足"}, // a short as large
    };
    for (const auto& c : beyond) {
        SCOPED_TRACE(std::string(c.symbol) + " " + std::to_string(c.qty));
        QByteArray reply;
        EXPECT_TRUE(Place(kSTCalls, c.exchange, c.symbol, "Market", std::abs(c.qty), 0, c.qty > 0 ? "B" : "S", c.asset,
                          &reply)
                        .isEmpty());
        EXPECT_EQ(Info(reply), QString::fromUtf8(c.refusal));
        EXPECT_EQ(AccountST().total_avail_margin, before.total_avail_margin) << "nothing moved";
    }

    // Shares: the ST buying power, not the cash and what the shares pledge.
    const DemoQuoteFeed::Touch hsbc = Touch("HKEX", "00005");
    const double power = Value(SymbolST("00005", "HKEX").total_avail_cash_pp);
    ASSERT_GT(power, 0);
    QByteArray reply;
    EXPECT_TRUE(
        Place(kSTCalls, "HKEX", "00005", "Limit", int(power / hsbc.ask) + 1, hsbc.ask, "B", "Stock", &reply).isEmpty());
    EXPECT_EQ(Info(reply), QStringLiteral("购买力不足"));

    // A waiting buy of some 24,000 Hong Kong dollars holds them in 可用保证金 and the buying
    // power; 可用现金, which 净资产 counts, stays.
    const double limit = KestDemo::DemoPriceGrid(*InstrumentOf("HKEX", "00005")).Nearest(hsbc.bid * 0.9);
    ASSERT_FALSE(Place(kSTCalls, "HKEX", "00005", "Limit", 400, limit, "B", "Stock").isEmpty());
    const CRspPortfolioST waiting = AccountST();
    EXPECT_EQ(waiting.total_avail_cash, before.total_avail_cash);
    EXPECT_NEAR(Value(before.total_avail_margin) - Value(waiting.total_avail_margin), 400 * limit, 0.011);
    EXPECT_NEAR(power - Value(SymbolST("00005", "HKEX").total_avail_cash_pp), 400 * limit, 0.011);
    EXPECT_NEAR(Value(SymbolST("00005", "HKEX").total_avail_cash), Value(waiting.total_avail_cash), 0.011);

    // A waiting sell of the 2,000 held: nothing left to sell, the position after it is 0.
    ASSERT_FALSE(Place(kSTCalls, "HKEX", "00005", "Limit", 2000, hsbc.ask * 1.1, "S", "Stock").isEmpty());
    const auto figures = SymbolST("00005", "HKEX");
    EXPECT_EQ(figures.avail_sell_qty, "0");
    EXPECT_EQ(figures.backhand_qty, "400") << "2,000 held, 2,000 to sell, 400 to buy";
    EXPECT_TRUE(Place(kSTCalls, "HKEX", "00005", "Limit", 2000, hsbc.ask * 1.1, "S", "Stock", &reply).isEmpty());
    EXPECT_EQ(Info(reply), QStringLiteral("可卖数量不足"));
}

// The IB allowance of same-day round trips, on an account below 25,000 US dollars of net
// assets, counts a short covered the same day as a long sold the same day, not a sale of an
// older holding; a day's trips count on for five trading days, and yesterday's buys sold
// today are no trip. The demo's IB account, worth more, is not limited.
TEST_F(DemoOrderBookMatching, TheIBDayTradesCountSameDayRoundTrips)
{
    Start(DemoTest::NewYork(10, 30));
    EXPECT_EQ(AccountIB().t_plus_0, "不限") << "some 85,600 US dollars of net assets";
    data.accountStarts[kIB].cash = {{"USD", 12000.0}};
    data.accountStarts[kIB].positions = {{"AAPL", "Stock", 40, 178.65}};
    Start(DemoTest::NewYork(10, 30));
    const auto left = [&] { return AccountIB().t_plus_0; };
    const auto trade = [&](const char* symbol, const char* side) {
        ASSERT_FALSE(Place(kIBCalls, "US", symbol, "MKT", 10, 0, side).isEmpty()) << symbol << side;
    };
    ASSERT_EQ(left(), "3");
    trade("TSLA", "S"); // short
    trade("TSLA", "B"); // and covered
    EXPECT_EQ(left(), "2");
    trade("AAPL", "S"); // the 10 the account bought this morning
    EXPECT_EQ(left(), "1");
    EXPECT_EQ(SymbolIB("AAPL", "US").t_plus_0, "1");
    trade("AAPL", "S"); // of the older holding
    EXPECT_EQ(left(), "1");
    trade("AAPL", "B");

    Move(24 * 3600);
    EXPECT_EQ(left(), "1") << "yesterday's trips count on";
    trade("AAPL", "S"); // yesterday's buy
    EXPECT_EQ(left(), "1");
}

// A withdrawal of 1,000.005 and a repayment of debts in another currency move the balances
// by the cents their records show.
TEST_F(DemoOrderBookMatching, AmountsMoveInCentsAsTheirRecordsShow)
{
    Start(DemoTest::HongKong(10, 30));
    const double before = Cash(kStandard, "HKD");
    ASSERT_EQ(Status(Post("/trade/cashOut", {{"token", kStandard}, {"tradeToken", "t"}, {"ccy", "HKD"},
                                             {"amount", "1000.005"}})),
              0);
    std::vector<CRspCashIO::StCash> records;
    readers.Read<CRspCashIO>(Post("/trade/cashIo", {{"token", kStandard}, {"from_trade_date", "2000-01-01"},
                                             {"to_trade_date", "2100-01-01"}, {"type", "2"}}))
        ->GetCashs(records);
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records.front().money, "1000.01");
    EXPECT_NEAR(before - Cash(kStandard, "HKD"), 1000.01, 1e-6);

    // The IB account buys Hong Kong shares beyond its Hong Kong dollars and repays in US ones.
    const DemoQuoteFeed::Touch tencent = Touch("HKEX", "00700");
    ASSERT_FALSE(Place(kIBCalls, "HKEX", "00700", "LMT", 300, tencent.ask, "B").isEmpty());
    ASSERT_LT(DeskBalance("HKD"), 0);
    const double dollars = DeskBalance("USD");
    const auto repaid = readers.Read<CRspInstantRepayIB>(
        Post("/trade_IB/instant_repayIB", {{"token", kIB}, {"tradeToken", "t"}, {"ccy", "USD"}}));
    ASSERT_FALSE(repaid->amount.empty());
    EXPECT_EQ(QString::number(Value(repaid->amount), 'f', 2).toStdString(), repaid->amount);
    EXPECT_NEAR(dollars - DeskBalance("USD"), Value(repaid->amount), 1e-6);
    EXPECT_NEAR(DeskBalance("HKD"), 0, 1e-6);
}

// The demo's own clock, not the machine's, stamps the currency desk's, the fund history's and
// the new-share applications' records, as it stamps orders.
TEST_F(DemoOrderBookMatching, EveryRecordKeepsTheDemosClock)
{
    const QDateTime moment = DemoTest::HongKong(10, 30).addDays(-400); // a day the machine is not at
    Start(moment);
    const std::string day = moment.date().toString(Qt::ISODate).toStdString();
    ASSERT_EQ(Status(Post("/trade_IB/swapIB", {{"token", kIB}, {"tradeToken", "t"}, {"from_ccy", "USD"},
                                               {"to_ccy", "HKD"}, {"qty", "100"}})),
              0);
    const auto exchanges = readers.Read<CRspCcyordersIB>(
        Post("/trade_IB/ccy_ordersIB", {{"token", kIB}, {"from_date", "2000-01-01"}, {"to_date", "2100-01-01"}}));
    ASSERT_FALSE(exchanges->list.empty());
    EXPECT_EQ(exchanges->list.front().created_time.substr(0, 10), day);

    ASSERT_EQ(Status(Post("/trade/cashIn", {{"token", kStandard}, {"tradeToken", "t"}, {"ccy", "HKD"}, {"amount", "10"}})),
              0);
    std::vector<CRspCashIO::StCash> funds;
    readers.Read<CRspCashIO>(Post("/trade/cashIo", {{"token", kStandard}, {"from_trade_date", "2000-01-01"},
                                             {"to_trade_date", "2100-01-01"}, {"type", "1"}}))
        ->GetCashs(funds);
    ASSERT_FALSE(funds.empty());
    EXPECT_EQ(funds.front().create_time.substr(0, 10), day);

    ASSERT_EQ(Status(Post("/trade/ipoadd", {{"token", kStandard}, {"tradeToken", "t"}, {"exchange", "HKEX"},
                                            {"symbol", "09866"}, {"qty", "200"}, {"loan_ratio", "0"}})),
              0);
    const std::vector<CRspIPOOrders::StIPOOrder> list = readers.ReadList<CReqIPOOrders, CRspIPOOrders>(
        Post("/trade/ipoorders",
             {{"token", kStandard}, {"tradeToken", "t"}, {"type", "1"}, {"page", "1"}, {"page_size", "20"}}),
        &CRspIPOOrders::GetIPOOrder);
    ASSERT_FALSE(list.empty());
    EXPECT_EQ(list.front().created_time.substr(0, 10), day);
}

// Whatever the hour, every order the demo accounts start with happened on a trading day of
// its market, no later than its now, and every fill inside a session of its instrument: a
// Monday morning before the open, a Wednesday morning and a Saturday.
TEST_F(DemoOrderBookMatching, TheSeededOrdersHappenedInsideTheirSessions)
{
    for (const QDateTime& moment : {DemoTest::HongKong(7, 30).addDays(-2), DemoTest::HongKong(10, 30),
                                    DemoTest::HongKong(12, 0).addDays(3)}) {
        SCOPED_TRACE(moment.toString(Qt::ISODate).toStdString());
        Start(moment);
        const auto check = [&](const std::string& market, const std::string& symbol, const std::string& created,
                               const std::string& updated, const std::string& filled) {
            SCOPED_TRACE(symbol + " " + created);
            const KestDemo::Instrument* instrument = nullptr;
            for (const KestDemo::Instrument& candidate : data.instruments)
                if (candidate.exchange.toStdString() == market
                    && (candidate.code.toStdString() == symbol
                        || candidate.code.rightJustified(5, '0').toStdString() == symbol))
                    instrument = &candidate;
            ASSERT_TRUE(instrument);
            const QTimeZone zone = KestDemo::DemoMarketClock::ZoneOf(*instrument);
            const QDateTime placed(QDate::fromString(QString::fromStdString(created.substr(0, 10)), Qt::ISODate),
                                   QTime::fromString(QString::fromStdString(created.substr(11))), zone);
            ASSERT_TRUE(placed.isValid());
            EXPECT_LE(placed.toSecsSinceEpoch(), *clock->now) << "not later than now";
            EXPECT_LE(placed.date().dayOfWeek(), 5) << "on a trading day";
            if (Value(filled) > 0) {
                const QDateTime fill(QDate::fromString(QString::fromStdString(updated.substr(0, 10)), Qt::ISODate),
                                     QTime::fromString(QString::fromStdString(updated.substr(11))), zone);
                EXPECT_EQ(KestDemo::DemoMarketClock::PhaseAt(*instrument, fill.toSecsSinceEpoch()),
                          KestDemo::DemoMarketClock::Phase::Trading)
                    << "filled " << updated;
            }
        };
        const auto history = [&](const char* path, const char* token) {
            return Post(QLatin1String(path), {{"token", token}, {"tradeToken", "t"}, {"from_trade_date", "2000-01-01"},
                                              {"to_trade_date", "2100-01-01"}, {"page", "1"}, {"page_size", "100"}});
        };
        const auto checkAll = [&](const auto& list, size_t least) {
            EXPECT_GE(list.size(), least);
            for (const auto& order : list)
                check(order.market, order.symbol, order.create_time, order.updated_time, order.exec_qty);
        };
        checkAll(readers.ReadList<CReqHistOrder, CRspHistOrder>(history("/trade/historyOrder", kStandard),
                                                                &CRspHistOrder::GetHistOrders),
                 8);
        checkAll(readers.ReadList<CReqHistoryOrderIB, CRspHistoryOrderIB>(history("/trade_IB/historyOrderIB", kIB),
                                                                          &CRspHistoryOrderIB::GetHistOrders),
                 8);
        checkAll(readers.Read<CRspHistoryOrderST>(history("/trade_ST/historyOrderST", kST))->list, 9);
    }
}

// The ST risk value is the explanation's 已用维持保证金 / (可用维持保证金 + 已用维持保证金) on the
// figures as shown, and its thresholds are the explanation's: liquidation at 100 %, so the
// account the demo starts with is safe and its risk popup stays shut.
TEST_F(DemoOrderBookMatching, TheSTRiskValueFollowsItsExplanation)
{
    Start(DemoTest::HongKong(10, 30));
    const CRspPortfolioST account = AccountST();
    const double used = Value(account.used_margin_value);
    const double available = Value(account.margin_available_for_trading);
    ASSERT_GT(used, 0);
    EXPECT_EQ(account.margin_pct, QString::number(used / (used + available) * 100, 'f', 2).toStdString());
    EXPECT_EQ(account.second_threshold, "100");
    // The observer's grade: 0 (安全) while the value stays below the first threshold.
    EXPECT_GT(Value(account.first_threshold), Value(account.margin_pct));
    EXPECT_LT(Value(account.first_threshold), Value(account.second_threshold));
}

} // namespace

