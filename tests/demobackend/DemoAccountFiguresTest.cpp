// The demo accounts' figures as the client reads them: every reply of one account tells the
// same story, per-symbol figures are in the instrument's currency, buying power is what the
// account kind allows, waiting orders reserve, and each account's figures satisfy the
// formulas its explanation page gives.
#include "DemoCurrencyDesk.h"
#include "DemoData.h"
#include "DemoIpoDesk.h"
#include "DemoMarketClock.h"
#include "DemoOrderBook.h"
#include "DemoTestData.h"
#include "DemoTradeReaders.h"

#include "CReqPortfolIOSymbol.h"
#include "CReqPortfolioSymbolIB.h"
#include "CReqPortfolioSymbolST.h"
#include "CRspCcyexchangesIB.h"
#include "CRspCcyordersIB.h"
#include "CRspPortfolIO.h"
#include "CRspPortfolIOSymbol.h"
#include "CRspPortfolioIB.h"
#include "CRspPortfolioST.h"
#include "CRspPortfolioSymbolIB.h"
#include "CRspPortfolioSymbolST.h"
#include "CRspTodayOrder.h"
#include "CRspTodayOrderIB.h"
#include "CRspTodayOrderST.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <tuple>

namespace {

using Form = QMap<QString, QString>;

const char* const kStandard = "demo-token-900001"; // margin account, Hong Kong dollars
const char* const kGlobal = "demo-token-900004";   // cash account
const char* const kIB = "demo-token-900002";
const char* const kST = "demo-token-900003";

double Value(const std::string& text)
{
    return QString::fromStdString(text).toDouble();
}

int Status(const QByteArray& body)
{
    return QJsonDocument::fromJson(body).object().value("status").toInt(-1);
}

QString Info(const QByteArray& body)
{
    return QJsonDocument::fromJson(body).object().value("info").toString();
}

// The moment the demo runs at: 07:49 in New York before its open, 20:49 in Hong Kong.
qint64 NewYorkPreMarket()
{
    return QDateTime(QDate(2026, 12, 16), QTime(7, 49), QTimeZone("America/New_York")).toSecsSinceEpoch();
}

class DemoAccountFiguresTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        data = DemoTest::RepositoryData();
        Start(NewYorkPreMarket());
    }

    void Start(qint64 now)
    {
        book = std::make_unique<KestDemo::DemoOrderBook>(
            data.instruments, &Price, DemoTest::OpenMarket(&Price), data.accountStarts, data.rates,
            KestDemo::DemoIpoDesk::FrozenAtStart(data.ipo), [now](const QString&) { return now; });
        const QJsonArray offers =
            data.routes.value("POST /trade/ipolists").value("data").toObject().value("list").toArray();
        ipo = std::make_unique<KestDemo::DemoIpoDesk>(
            data.ipo, offers, [now] { return QDateTime::fromSecsSinceEpoch(now, KestDemo::DemoMarketClock::Brokerage()); },
            book.get());
        desk = std::make_unique<KestDemo::DemoCurrencyDesk>(data.currency, *book);
    }

    // The demo's price of a quote code (exchange, code) or of a trade code (code).
    static double Price(const QString&, const QString& code)
    {
        static const QMap<QString, double> prices{{"0700", 380.0}, {"0005", 60.0}, {"AAPL", 190.0}, {"BABA", 80.0},
                                                  {"1810", 16.0},  {"9988", 85.0}, {"HSI2612", 16600.0}};
        return prices.value(code, 100.0);
    }
    static double PriceOf(const std::string& tradeCode)
    {
        const QString code = QString::fromStdString(tradeCode);
        return Price(QString(), code.size() == 5 && code.startsWith('0') ? code.mid(1) : code);
    }

    double Rate(const char* from, const char* to) const { return data.rates.Rate(from, to); }

    // The client's readers of the replies.
    template <class Response>
    std::shared_ptr<Response> Read(const QByteArray& body)
    {
        return readers.Read<Response>(body);
    }
    template <class Request, class Response, class Get>
    auto ReadSymbol(const QByteArray& body, const char* symbol, const char* exchange, Get get)
    {
        return readers.ReadSymbol<Request, Response>(body, symbol, exchange, get);
    }

    CRspPortfolIO Account(const char* token) { return *Read<CRspPortfolIO>(book->Portfolio({{"token", token}})); }
    CRspPortfolIOSymbol::StPortfolIOSymbol Symbol(const char* token, const char* symbol, const char* exchange)
    {
        return ReadSymbol<CReqPortfolIOSymbol, CRspPortfolIOSymbol>(
            book->PortfolioSymbol({{"token", token}, {"symbol", symbol}, {"exchange", exchange}}), symbol, exchange,
            &CRspPortfolIOSymbol::GetStPortfolIOSymbol);
    }
    CRspPortfolioSymbolIB::StPortfolIOSymbolIB SymbolIB(const char* symbol, const char* exchange)
    {
        return ReadSymbol<CReqPortfolioSymbolIB, CRspPortfolioSymbolIB>(
            book->PortfolioSymbolIB({{"token", kIB}, {"symbol", symbol}, {"exchange", exchange}}), symbol, exchange,
            &CRspPortfolioSymbolIB::GetStPortfolIOSymbolIB);
    }
    CRspPortfolioSymbolST::StPortfolIOSymbolST SymbolST(const char* symbol, const char* exchange)
    {
        return ReadSymbol<CReqPortfolioSymbolST, CRspPortfolioSymbolST>(
            book->PortfolioSymbolST({{"token", kST}, {"symbol", symbol}, {"exchange", exchange}}), symbol, exchange,
            &CRspPortfolioSymbolST::GetStPortfolIOSymbolST);
    }

    static Form Order(const char* token, const char* exchange, const char* symbol, const char* type, int qty,
                      double price, const char* side)
    {
        return {{"token", token},       {"tradeToken", "t"},
                {"exchange", exchange}, {"symbol", symbol},
                {"order_type", type},   {"qty", QString::number(qty)},
                {"price", QString::number(price)}, {"bs_flag", side}};
    }

    // What the position list adds up from a standard-account reply, in Hong Kong dollars:
    // the longs' value and what they pledge, and the shorts' value.
    struct Positions
    {
        double longValue = 0;
        double shortValue = 0;
        double pledge = 0;
    };
    Positions PositionsOf(const CRspPortfolIO& account) const
    {
        Positions positions;
        for (const CRspPortfolIO::StProduct& product : account.products) {
            const double value = Value(product.qty) * PriceOf(product.symbol) * Value(product.rate);
            (value > 0 ? positions.longValue : positions.shortValue) += value;
            if (value > 0)
                positions.pledge += value * Value(product.loan_percent) / 100;
        }
        return positions;
    }

    KestDemo::DemoData data;
    DemoTest::TradeReaders readers;
    std::unique_ptr<KestDemo::DemoOrderBook> book;
    std::unique_ptr<KestDemo::DemoIpoDesk> ipo;
    std::unique_ptr<KestDemo::DemoCurrencyDesk> desk;
};

TEST_F(DemoAccountFiguresTest, PerSymbolFiguresAreInTheInstrumentsCurrency)
{
    // The Hong Kong-dollar accounts: the same cash and buying power, at the rate.
    for (const char* token : {kStandard, kGlobal}) {
        SCOPED_TRACE(token);
        const CRspPortfolIO account = Account(token);
        const struct
        {
            const char* symbol;
            const char* exchange;
            double rate;
        } cases[] = {{"AAPL", "US", Rate("HKD", "USD")}, {"00700", "HKEX", 1.0}};
        for (const auto& c : cases) {
            SCOPED_TRACE(c.symbol);
            const auto symbol = Symbol(token, c.symbol, c.exchange);
            EXPECT_NEAR(symbol.total_avail_cash, Value(account.total_avail_cash) * c.rate, 0.01);
            EXPECT_NEAR(Value(symbol.avail_pp), Value(account.avail_pp) * c.rate, 0.01);
        }
        // 可买 of AAPL: what the cash buys at the rate (about 330 shares), not HKD ÷ USD.
        const int buyable = int(Symbol(token, "AAPL", "US").total_avail_cash / 190.0);
        EXPECT_EQ(buyable, int(Value(account.total_avail_cash) * Rate("HKD", "USD") / 190.0));
        EXPECT_LT(buyable, 500);
    }

    // The IB account: the cash of the instrument's currency, as the currency desk shows it.
    ASSERT_NEAR(book->Cash(kIB).value("HKD"), 61480.50, 0.001) << "86,000.50 less today's 400 00005 at 61.30";
    // Less what today's waiting buys of that currency freeze.
    const auto frozen = [&](const char* currency) {
        double amount = 0;
        for (const auto& order : Read<CRspTodayOrderIB>(book->TodayOrders({{"token", kIB}}))->list)
            if (order.order_status_desc == "已报" && order.bs_flag == "B" && order.ccy == currency)
                amount += Value(order.price) * Value(order.qty);
        return amount;
    };
    // At 20:49 in Hong Kong the account's 00700 buy of the morning has ended with its day; one
    // placed now waits for the next.
    ASSERT_EQ(Status(book->OrderAddIB(Order(kIB, "HKEX", "00700", "LMT", 100, 300.0, "B"))), 0);
    ASSERT_GT(frozen("HKD"), 0) << "the waiting 00700 buy";
    const auto cashDesk = Read<CRspCcyexchangesIB>(desk->Holdings({{"token", kIB}}));
    const auto held = [&](const char* currency) {
        for (const auto& row : cashDesk->cash)
            if (row.currency == currency)
                return Value(row.value);
        return -1.0;
    };
    const CRspPortfolioIB ibAccount = *Read<CRspPortfolioIB>(book->PortfolioIB({{"token", kIB}}));
    for (const auto& [symbol, exchange, currency] : {std::make_tuple("00005", "HKEX", "HKD"),
                                                     std::make_tuple("AAPL", "US", "USD")}) {
        SCOPED_TRACE(symbol);
        const auto figures = SymbolIB(symbol, exchange);
        EXPECT_EQ(figures.ccy, currency);
        EXPECT_NEAR(Value(figures.total_avail_cash), book->Cash(kIB).value(currency) - frozen(currency), 0.001);
        EXPECT_NEAR(Value(figures.total_avail_cash), held(currency), 0.001);
        // Both in cents: the account's cent is worth up to 8 of Hong Kong dollars'.
        EXPECT_NEAR(Value(figures.avail_pp), Value(ibAccount.avail_pp) * Rate("USD", currency), 0.05);
    }

    // The ST account: in the instrument's currency too.
    const CRspPortfolioST stAccount = *Read<CRspPortfolioST>(book->PortfolioST({{"token", kST}}));
    EXPECT_NEAR(Value(SymbolST("AAPL", "US").total_avail_cash), Value(stAccount.total_avail_cash) * Rate("HKD", "USD"),
                0.01);
}

// Placing or cancelling an ST buy that waits moves neither 净资产 nor 可用维持保证金 (nor
// 可用现金, which 净资产 adds up); 可用保证金 falls by what the buy reserves, once.
TEST_F(DemoAccountFiguresTest, AWaitingSTBuyReservesOnlyAvailableMargin)
{
    const auto account = [&] { return *Read<CRspPortfolioST>(book->PortfolioST({{"token", kST}})); };
    const CRspPortfolioST before = account();
    // Below the price of 60, it waits.
    Form buy = Order(kST, "HKEX", "00005", "Limit", 400, 55.0, "B");
    buy.insert("asset_type", "Stock");
    const QByteArray placed = book->OrderAddST(buy);
    ASSERT_EQ(Status(placed), 0) << placed.toStdString();
    const CRspPortfolioST waiting = account();
    EXPECT_EQ(waiting.total_asset_cash, before.total_asset_cash);
    EXPECT_EQ(waiting.margin_available_for_trading, before.margin_available_for_trading);
    EXPECT_EQ(waiting.total_avail_cash, before.total_avail_cash);
    EXPECT_NEAR(Value(before.total_avail_margin) - Value(waiting.total_avail_margin), 400 * 55.0, 1e-6);
    // 净资产 = 股票市值 + 可用现金 + 衍生品合约盈亏, to the cent of the figures given.
    EXPECT_NEAR(Value(waiting.total_asset_cash),
                Value(waiting.total_mkt_value) + Value(waiting.total_avail_cash) + Value(waiting.unrealized_margin_pl),
                1e-6);
    // The order panel's 可用现金 is the account's; what it may buy shares with is less.
    const auto symbol = SymbolST("00005", "HKEX");
    EXPECT_EQ(symbol.total_avail_cash, waiting.total_avail_cash);
    EXPECT_EQ(symbol.total_avail_margin, waiting.total_avail_margin);

    const QString number = QJsonDocument::fromJson(placed).object()["data"].toObject()["order_no"].toString();
    ASSERT_EQ(Status(book->OrderCancel({{"token", kST}, {"tradeToken", "t"}, {"order_no", number}})), 0);
    const CRspPortfolioST cancelled = account();
    for (const auto& [label, was, is] :
         {std::make_tuple("净资产", before.total_asset_cash, cancelled.total_asset_cash),
          std::make_tuple("可用现金", before.total_avail_cash, cancelled.total_avail_cash),
          std::make_tuple("可用保证金", before.total_avail_margin, cancelled.total_avail_margin),
          std::make_tuple("可用维持保证金", before.margin_available_for_trading, cancelled.margin_available_for_trading)})
        EXPECT_EQ(is, was) << label;
}

// The currency desk shows what the order panel does: the cash of each currency less what the
// waiting buys reserve of it.
TEST_F(DemoAccountFiguresTest, TheCurrencyDeskShowsTheCashLeftAfterWaitingBuys)
{
    const QMap<QString, double> cash = book->Cash(kIB);
    // Two Hong Kong buys and a US one, each below its price: they wait.
    for (const auto& [exchange, symbol, quantity, price] :
         {std::make_tuple("HKEX", "00700", 100, 300.0), std::make_tuple("HKEX", "00005", 400, 55.0),
          std::make_tuple("US", "AAPL", 50, 150.0)})
        ASSERT_EQ(Status(book->OrderAddIB(Order(kIB, exchange, symbol, "LMT", quantity, price, "B"))), 0) << symbol;
    const auto shown = Read<CRspCcyexchangesIB>(desk->Holdings({{"token", kIB}}));
    const std::map<std::string, std::string> held = [&] {
        std::map<std::string, std::string> rows;
        for (const auto& row : shown->cash)
            rows[row.currency] = row.value;
        return rows;
    }();
    const struct
    {
        const char* currency;
        double reserved;
        const char* symbol; // an instrument of that currency
        const char* exchange;
    } cases[] = {{"HKD", 30000 + 22000, "00700", "HKEX"}, {"USD", 7500, "AAPL", "US"}, {"CNH", 0, nullptr, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.currency);
        ASSERT_EQ(held.count(c.currency), 1u);
        EXPECT_EQ(held.at(c.currency), QString::number(cash.value(c.currency) - c.reserved, 'f', 2).toStdString());
        if (c.symbol) {
            EXPECT_EQ(SymbolIB(c.symbol, c.exchange).total_avail_cash, held.at(c.currency)) << "the order panel's";
        }
    }
    EXPECT_EQ(shown->arrears, "0");
}

// An account owes every currency whose cash, less what its waiting buys reserve, is below
// zero, whatever the other currencies hold: 是否有欠款 reads 有 while the order panel's
// 港元现金 is below zero, and the amount is that debt in the account's currency.
TEST_F(DemoAccountFiguresTest, ACurrencyBelowZeroIsOwed)
{
    const auto account = [&] { return *Read<CRspPortfolioIB>(book->PortfolioIB({{"token", kIB}})); };
    ASSERT_EQ(account().arrears, "0");
    const double hongKong = book->Cash(kIB).value("HKD");
    ASSERT_LT(hongKong, 90000);
    // 300 00700 at 300: 90,000 Hong Kong dollars, borrowed beyond the cash.
    const QByteArray placed = book->OrderAddIB(Order(kIB, "HKEX", "00700", "LMT", 300, 300.0, "B"));
    ASSERT_EQ(Status(placed), 0) << placed.toStdString();
    const double owed = KestDemo::DemoRates::Cents(90000 - hongKong);
    EXPECT_EQ(SymbolIB("00700", "HKEX").total_avail_cash, QString::number(-owed, 'f', 2).toStdString());
    EXPECT_GT(Value(account().total_avail_cash), 0) << "in US dollars the account holds cash";
    EXPECT_EQ(account().arrears, "1");
    EXPECT_EQ(account().arrears_amount,
              QString::number(data.rates.Converted(owed, "HKD", "USD"), 'f', 2).toStdString());
    EXPECT_EQ(Read<CRspCcyexchangesIB>(desk->Holdings({{"token", kIB}}))->arrears, "1");

    const QString number = QJsonDocument::fromJson(placed).object()["data"].toObject()["order_no"].toString();
    ASSERT_EQ(Status(book->OrderCancel({{"token", kIB}, {"tradeToken", "t"}, {"order_no", number}})), 0);
    EXPECT_EQ(account().arrears, "0");
    EXPECT_EQ(account().arrears_amount, "0.00");
}

// A Hong Kong-dollar account pays a US buy in its Hong Kong dollars, converted and rounded to
// the cent once: 5 AAPL at 190.29 are 951.45 US dollars, 7,433.203125 Hong Kong dollars at
// 7.8125, so each buy takes 7,433.20 off 可用现金 while it waits and nothing more when it fills.
TEST_F(DemoAccountFiguresTest, AUsBuyOfAHongKongDollarAccountIsConvertedOnce)
{
    ASSERT_DOUBLE_EQ(Rate("USD", "HKD"), 7.8125);
    auto touch = std::make_shared<KestDemo::DemoQuoteFeed::Touch>();
    touch->known = true; // resting
    KestDemo::DemoOrderBook own(
        data.instruments, &Price, [touch](const QString&, const QString&) { return *touch; }, {}, data.rates, {},
        [](const QString&) { return NewYorkPreMarket(); });
    const auto available = [&] {
        return std::llround(Value(Read<CRspPortfolIO>(own.Portfolio({{"token", "fx"}}))->total_avail_cash) * 100);
    };
    const long long start = available();
    for (int buy = 1; buy <= 2; ++buy) {
        SCOPED_TRACE(buy);
        ASSERT_EQ(Status(own.OrderAdd(Order("fx", "US", "AAPL", "L", 5, 190.29, "B"))), 0);
        EXPECT_EQ(start - available(), buy * 743320LL);
    }
    touch->trading = true;
    touch->last = touch->bid = touch->ask = 190.29;
    own.Match();
    for (const auto& order : Read<CRspTodayOrder>(own.TodayOrders({{"token", "fx"}}))->list)
        ASSERT_EQ(order.order_status_desc, "已成交");
    EXPECT_EQ(start - available(), 2 * 743320LL) << "the fills take what the buys reserved";
    EXPECT_EQ(own.Cash("fx").keys(), QStringList{"HKD"}) << "no US dollars owed beside";
    EXPECT_NEAR(own.Cash("fx").value("HKD"), 500000 - 2 * 7433.20, 1e-6);
}

TEST_F(DemoAccountFiguresTest, AnOrderBeyondWhatTheAccountAllowsIsRefused)
{
    const struct
    {
        const char* token;
        int shares;
        bool accepted;
    } cases[] = {
        {kStandard, 2000, false}, // about HKD 3 million against well under one million
        {kGlobal, 2000, false},
        {kStandard, 100, true},
        {kGlobal, 50, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.token) + " " + std::to_string(c.shares));
        const double cashBefore = Value(Account(c.token).total_avail_cash);
        const QByteArray reply = book->OrderAdd(Order(c.token, "US", "AAPL", "L", c.shares, 190.0, "B"));
        EXPECT_EQ(Status(reply) == 0, c.accepted) << reply.toStdString();
        if (!c.accepted) {
            EXPECT_EQ(Info(reply), QStringLiteral("购买力不足"));
            EXPECT_NEAR(Value(Account(c.token).total_avail_cash), cashBefore, 0.001) << "nothing moved";
        }
    }
    // The IB account's buying power bounds its buys the same way.
    EXPECT_NE(Status(book->OrderAddIB(Order(kIB, "US", "AAPL", "LMT", 100000, 190.0, "B"))), 0);
}

TEST_F(DemoAccountFiguresTest, BuyingPowerIsWhatTheAccountKindAllows)
{
    // A cash account buys with its cash alone and pledges nothing.
    const CRspPortfolIO global = Account(kGlobal);
    EXPECT_EQ(global.avail_pp, global.total_avail_cash);
    EXPECT_DOUBLE_EQ(PositionsOf(global).pledge, 0);

    // A margin account: 购买力 = 可用现金 + 股票抵押额, so 融资 is what the pledge buys, not 可买 again.
    const CRspPortfolIO standard = Account(kStandard);
    const Positions positions = PositionsOf(standard);
    EXPECT_GT(positions.pledge, 0);
    EXPECT_NEAR(Value(standard.avail_pp), Value(standard.total_avail_cash) + positions.pledge, 0.01);
    const auto tencent = Symbol(kStandard, "00700", "HKEX");
    const int buyable = int(tencent.total_avail_cash / 380.0);
    const int financed = int((Value(tencent.avail_pp) - tencent.total_avail_cash) / 380.0);
    EXPECT_NE(financed, buyable);
    EXPECT_EQ(financed, int(positions.pledge / 380.0));
}

TEST_F(DemoAccountFiguresTest, WaitingOrdersAndApplicationsReserve)
{
    const auto sellable = [&] { return Symbol(kStandard, "00005", "HKEX").avail_sell_qty; };
    ASSERT_EQ(sellable(), "400") << "today's seeded buy";
    // A waiting sell promises its shares: the second one beyond the holding is refused.
    ASSERT_EQ(Status(book->OrderAdd(Order(kStandard, "HKEX", "00005", "L", 400, 99.0, "S"))), 0);
    EXPECT_EQ(sellable(), "0");
    const QByteArray second = book->OrderAdd(Order(kStandard, "HKEX", "00005", "L", 400, 99.0, "S"));
    EXPECT_NE(Status(second), 0);
    EXPECT_EQ(Info(second), QStringLiteral("可卖数量不足"));
    for (const CRspPortfolIO::StProduct& product : Account(kStandard).products) {
        if (product.symbol == "00005") {
            EXPECT_EQ(product.avail_sell_qty, "0") << "the position list agrees";
        }
    }

    // A waiting buy and a cash application freeze their amounts: 可用现金 falls by what
    // 冻结资金 rises, so 净资产 (可用现金 + 市值 + 冻结资金) stays.
    const CRspPortfolIO before = Account(kStandard);
    ASSERT_EQ(Status(book->OrderAdd(Order(kStandard, "HKEX", "00700", "L", 100, 300.0, "B"))), 0);
    ASSERT_EQ(Status(ipo->Add({{"token", kStandard}, {"tradeToken", "t"}, {"exchange", "HKEX"}, {"symbol", "09866"},
                               {"qty", "200"}, {"loan_ratio", "0"}})),
              0);
    const CRspPortfolIO after = Account(kStandard);
    const double frozen = 100 * 300.0 + 7878.62;
    EXPECT_NEAR(Value(after.used_pp) - Value(before.used_pp), frozen, 0.001);
    EXPECT_NEAR(Value(before.total_avail_cash) - Value(after.total_avail_cash), frozen, 0.001);
    const auto netAssets = [&](const CRspPortfolIO& account) {
        return Value(account.total_avail_cash) + PositionsOf(account).longValue + Value(account.used_pp);
    };
    EXPECT_NEAR(netAssets(after), netAssets(before), 0.001);
    EXPECT_NEAR(Symbol(kStandard, "00700", "HKEX").total_avail_cash, Value(after.total_avail_cash), 0.001);

    // Revoking the application frees its cash.
    ASSERT_EQ(Status(ipo->Cancel({{"token", kStandard}, {"tradeToken", "t"}, {"exchange", "HKEX"}, {"symbol", "09866"}})),
              0);
    EXPECT_NEAR(Value(Account(kStandard).used_pp) - Value(before.used_pp), 100 * 300.0, 0.001);
}

TEST_F(DemoAccountFiguresTest, EachAccountsFiguresFollowItsExplanationPage)
{
    // Standard and global: 净资产 counts every position; neither holds a short.
    for (const char* token : {kStandard, kGlobal}) {
        SCOPED_TRACE(token);
        const CRspPortfolIO account = Account(token);
        const Positions positions = PositionsOf(account);
        EXPECT_DOUBLE_EQ(positions.shortValue, 0);
        EXPECT_GE(positions.pledge, 0) << "股票抵押额 never negative";
        double cash = 0;
        for (auto [currency, amount] : book->Cash(token).toStdMap())
            cash += amount * Rate(currency.toLatin1(), "HKD");
        EXPECT_NEAR(Value(account.total_avail_cash) + positions.longValue + Value(account.used_pp),
                    cash + positions.longValue, 0.01);
    }

    // IB: 净资产 = 多头市值 + 空头市值 + 现金 + 应计利息, the short included.
    const CRspPortfolioIB ib = *Read<CRspPortfolioIB>(book->PortfolioIB({{"token", kIB}}));
    double longValue = 0;
    double shortValue = 0;
    for (const CRspPortfolioIB::StProductIB& product : ib.products) {
        const double value = Value(product.qty) * PriceOf(product.symbol) * Value(product.rate);
        (value > 0 ? longValue : shortValue) += value;
    }
    EXPECT_LT(shortValue, 0) << "BABA";
    EXPECT_NEAR(Value(ib.total_asset_cash), longValue + shortValue + Value(ib.total_avail_cash) + Value(ib.accrued_cash),
                0.01);

    // ST: 净资产 = 股票市值 + 可用现金 + 衍生品合约盈亏; 保证金使用率 = 已用维持保证金 /
    // (可用维持保证金 + 已用维持保证金); cash, margin and maintenance margin are three figures.
    const CRspPortfolioST st = *Read<CRspPortfolioST>(book->PortfolioST({{"token", kST}}));
    double stocks = 0;
    for (const CRspPortfolioST::StProductST& product : st.products)
        if (product.asset_type == "Stock")
            stocks += Value(product.qty) * PriceOf(product.symbol) * Value(product.rate);
    EXPECT_GT(stocks, 0);
    EXPECT_NEAR(Value(st.total_asset_cash), stocks + Value(st.total_avail_cash) + Value(st.unrealized_margin_pl), 0.01);
    const double used = Value(st.used_margin_value);
    const double availableMaintenance = Value(st.margin_available_for_trading);
    EXPECT_GT(used, 0);
    EXPECT_NEAR(Value(st.margin_pct), used / (availableMaintenance + used) * 100, 0.05);
    EXPECT_NE(st.total_avail_cash, st.total_avail_margin);
    EXPECT_NE(st.total_avail_margin, st.margin_available_for_trading);
    EXPECT_NE(st.total_avail_cash, st.margin_available_for_trading);
}

TEST_F(DemoAccountFiguresTest, OrdersKeepWhatWasSent)
{
    // The ST stop pair keeps its time in force.
    for (const auto& [sent, shown] : {std::make_pair("DayOrder", "当日有效"), std::make_pair("GoodTillCancel", "撤单前有效")}) {
        SCOPED_TRACE(sent);
        Form stop{{"token", kST},        {"tradeToken", "t"},      {"exchange", "HKEX"},       {"symbol", "00700"},
                  {"qty", "100"},        {"bs_flag", "S"},         {"order_type", "OCO"},      {"profit_price", "420"},
                  {"loss_price", "340"}, {"stop_limit_price", "339"}, {"asset_type", "CfdOnStock"},
                  {"duration_type", sent}};
        ASSERT_EQ(Status(book->PlOrderAddST(stop)), 0);
        const auto today = Read<CRspTodayOrderST>(book->TodayOrders({{"token", kST}}));
        ASSERT_GE(today->list.size(), 2u);
        for (int i : {0, 1})
            EXPECT_EQ(today->list[i].tif, shown);
    }
}

TEST_F(DemoAccountFiguresTest, AmountsKeepTheirCurrencysDecimals)
{
    const struct
    {
        double amount;
        double cents;
    } cases[] = {{1000.005, 1000.01}, {0.125, 0.13}, {2.675, 2.68}, {-1.005, -1.01}, {7818.6099999, 7818.61}, {12.3, 12.3}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(KestDemo::DemoRates::Cents(c.amount), c.cents) << c.amount;

    // An exchange moves the balance by what its record lists.
    const auto balance = [&](const char* currency) {
        for (const auto& row : Read<CRspCcyexchangesIB>(desk->Holdings({{"token", kIB}}))->cash)
            if (row.currency == currency)
                return row.value;
        return std::string();
    };
    const double before = Value(balance("HKD"));
    ASSERT_EQ(Status(desk->Swap({{"token", kIB}, {"tradeToken", "t"}, {"from_ccy", "USD"}, {"to_ccy", "HKD"},
                                 {"qty", "1000.005"}})),
              0);
    const auto records = Read<CRspCcyordersIB>(desk->Orders({{"token", kIB}, {"from_date", "2000-01-01"},
                                                              {"to_date", "2100-01-01"}}));
    ASSERT_FALSE(records->list.empty());
    EXPECT_EQ(records->list.front().to_amount, "1000.01");
    EXPECT_NEAR(Value(balance("HKD")) - before, 1000.01, 1e-6);
}

TEST_F(DemoAccountFiguresTest, NothingIsStampedLaterThanTheExchangesNow)
{
    // A New York morning before the open and a Hong Kong morning before its seeded fills.
    for (const qint64 now : {NewYorkPreMarket(),
                             QDateTime(QDate(2026, 12, 16), QTime(9, 10), QTimeZone(8 * 3600)).toSecsSinceEpoch()}) {
        SCOPED_TRACE(now);
        Start(now);
        for (const char* token : {kStandard, kIB, kST}) {
            const QJsonArray list =
                QJsonDocument::fromJson(book->TodayOrders({{"token", token}})).object()["data"].toObject()["list"].toArray();
            ASSERT_FALSE(list.isEmpty());
            for (const QJsonValue& order : list) {
                const QString market = order["exchange"].toString();
                const QString clock = KestDemo::DemoMarketClock::Stamp(KestDemo::DemoMarketClock::ZoneOf(market), now);
                EXPECT_LE(order["create_time"].toString(), clock) << token << " " << market.toStdString();
                EXPECT_LE(order["updated_time"].toString(), clock) << token << " " << market.toStdString();
                // Only an order good till cancelled still waits from a day before.
                if (order["order_status_desc"].toString() != QStringLiteral("已报")
                    || order["tif"].toString() == QStringLiteral("当日有效")) {
                    EXPECT_EQ(order["updated_time"].toString().left(10), clock.left(10)) << "still today's";
                }
            }
        }
    }
}

// The demo's data tell one story: the bank of the pay-in notice is the deposit page's, an
// open offer has no allotted application yet, and a cash account holds no short.
TEST_F(DemoAccountFiguresTest, TheDataFilesAgree)
{
    QFile page(QStringLiteral(KEST_DEMO_DATA_DIR "/pages/transferin.html"));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString deposit = QString::fromUtf8(page.readAll());
    const QJsonObject payIn = data.routes.value("POST /trade_ST/cashInfoST").value("data").toObject();
    ASSERT_FALSE(payIn["info"].toArray().isEmpty());
    for (const QJsonValue& row : payIn["info"].toArray())
        EXPECT_TRUE(deposit.contains(row["name"].toString())) << row["name"].toString().toStdString();
    const QJsonObject standard =
        data.routes.value("POST /trade/cashinfo").value("data").toObject()["list"].toArray().at(0).toObject();
    for (const char* key : {"bank", "hk_bank_no", "us_bank_no"})
        EXPECT_TRUE(deposit.contains(standard[key].toString())) << key;

    QStringList open;
    for (const QJsonValue& offer : data.routes.value("POST /trade/ipolists").value("data").toObject()["list"].toArray())
        open << offer["product_code"].toString();
    for (const QJsonValue& application : data.ipo["applications"].toArray()) {
        if (application["status"].toString() != "0") {
            EXPECT_FALSE(open.contains(application["symbol"].toString())) << application["symbol"].toString().toStdString();
        }
    }

    for (auto it = data.accountStarts.cbegin(); it != data.accountStarts.cend(); ++it) {
        if (it->margin)
            continue;
        for (const KestDemo::AccountStart::Position& position : it->positions)
            EXPECT_GT(position.shares, 0) << it.key().toStdString() << " " << position.symbol.toStdString();
    }
    EXPECT_FALSE(data.accountStarts.value(kGlobal).margin);
}

} // namespace
