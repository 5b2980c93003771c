// Position records of the three portfolio replies, the store keys and the position totals.
#include "PositionRecords.h"

#include "CGlobalVar.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

// Each reply type has its own From overload, and all of them yield the same record type. The
// checks cover copied values as well as the defaults for what a reply does not supply.
TEST(PositionRecords, EachAccountKindsRecordFillsItsFields)
{
    CRspPortfolIO::StProduct standard;
    standard.symbol = "00700";
    standard.market = "HKSE";
    standard.name = "腾讯控股";
    standard.qty = "-300";
    standard.avail_sell_qty = "200";
    standard.avg_cost = "350.5";
    standard.rate = "1";
    standard.loan_percent = "60";
    const portfolio_product a = portfolio_product::From(standard);
    // Comparing all strings as one vector shows each value landed in its own field. The minus sign
    // of the quantity survives, and the contract unit stays empty.
    EXPECT_EQ(std::vector<std::string>({a.symbol, a.market, a.name, a.quantity, a.availSellQuantity, a.cost, a.rate,
                                        a.loanPercent, a.contractUnit}),
              std::vector<std::string>({"00700", "HKSE", "腾讯控股", "-300", "200", "350.5", "1", "60", ""}));
    EXPECT_EQ(a.isCfd, 0);
    EXPECT_EQ(a.assetType, 0);

    CRspPortfolioIB::StProductIB ib;
    ib.symbol = "AAPL";
    ib.qty = "10";
    const portfolio_product b = portfolio_product::From(ib);
    // Neither value is set on this record, yet both come out as number text instead of an empty
    // string.
    EXPECT_EQ(b.availSellQuantity, "0");
    EXPECT_EQ(b.loanPercent, "0.0");

    CRspPortfolioST::StProductST st;
    st.asset_kind = 1;
    st.contract_unit = "50";
    st.future_type = "HSI";
    st.future_initial = "12000";
    const portfolio_product c = portfolio_product::From(st);
    // The asset kind is kept as the asset type and also decides the CFD flag: kind 1 sets it,
    // while kind 2 below leaves it 0.
    EXPECT_EQ(c.isCfd, 1);
    EXPECT_EQ(c.assetType, 1);
    EXPECT_EQ(std::vector<std::string>({c.availSellQuantity, c.loanPercent, c.contractUnit, c.futureType,
                                        c.futureInitial}),
              std::vector<std::string>({"0", "0.0", "50", "HSI", "12000"}));
    st.asset_kind = 2;
    EXPECT_EQ(portfolio_product::From(st).isCfd, 0);

    portfolio_product cleared = c;
    cleared.clear();
    EXPECT_TRUE(cleared.symbol.empty() && cleared.futureInitial.empty() && cleared.contractUnit.empty());
    // Clearing empties the strings but leaves the asset type at 1, so code that reuses a cleared
    // record must set the type again.
    EXPECT_EQ(cleared.assetType, 1);
}

// One leading zero is dropped from a five-digit code: 00700 becomes 0700 and 09988 becomes 9988.
// Codes such as 80737 keep all five digits, since cutting them to the last four would give them
// the key of another code, here 0737.
TEST(PositionRecords, HongKongKeysKeepEveryDigitButALeadingZero)
{
    std::set<instrument_key> keys;
    for (const char* code : {"00700", "09988", "80737", "67890"})
        keys.insert(PositionKey(QStringLiteral("HKSE"), QLatin1String(code)));
    EXPECT_EQ(keys, (std::set<instrument_key>{{"HKSE", "0700"}, {"HKSE", "9988"}, {"HKSE", "80737"},
                                               {"HKSE", "67890"}}));
    // A four-digit code keeps its zero, so applying the conversion to an existing key changes
    // nothing. Other markets' symbols pass through as they are.
    EXPECT_EQ(PositionKey(QStringLiteral("HKSE"), QStringLiteral("0700")), instrument_key("HKSE", "0700"));
    EXPECT_EQ(PositionKey(QStringLiteral("NASDAQ"), QStringLiteral("AAPL")), instrument_key("NASDAQ", "AAPL"));
}

// Numbers are held as text because the store keeps them that way. Asset type 0 stands for a stock,
// 1 for a CFD and 2 for a future.
struct Held
{
    int assetType;
    const char* code;
    const char* quantity;
    const char* price; // nullptr: no quote yet
    const char* cost;
    const char* rate;
    const char* loanPercent = "0";
    const char* contractUnit = "";
};

// Builds the store by asset type first and instrument second, so one code can be held as a stock
// and as a CFD. Two entries with the same type and code would leave just the later one.
PositionStore StoreOf(const std::vector<Held>& positions)
{
    PositionStore store = MakePositionStore();
    for (const Held& held : positions) {
        PostionInfo info;
        info.quantity = QLatin1String(held.quantity);
        if (held.price)
            info.price = QLatin1String(held.price);
        info.cost = QLatin1String(held.cost);
        info.rate = QLatin1String(held.rate);
        info.loanPercent = QLatin1String(held.loanPercent);
        info.contractUnit = QLatin1String(held.contractUnit);
        info.assetType = held.assetType;
        // The key is made directly and not through PositionKey, so the cases have to give codes in
        // their shortened form, such as "0700".
        store[held.assetType][instrument_key("HKSE", QLatin1String(held.code))] = info;
    }
    return store;
}

// Returns the arguments of a single emission as numbers. With no emission or several the result is
// empty and cannot equal an expected list, so comparing the totals also checks the count.
std::vector<double> Totals(const QSignalSpy& spy)
{
    std::vector<double> totals;
    if (spy.size() == 1) {
        for (const QVariant& value : spy.front())
            totals.push_back(value.toDouble());
    }
    return totals;
}

TEST(PositionTotals, StandardGlobalAndIbAccountsSumTheirStocks)
{
    struct Case
    {
        const char* what;
        std::vector<Held> positions;
        std::vector<double> expected; // long, loan, short, profit
    };
    // The first long gives 100 * 400 * 0.9 = 36000, a loan of 60 percent = 21600 and a profit of
    // 50 * 100 * 0.9 = 4500. A short enters the loan with its full value: 40000 * 50 percent -
    // 10000 = 10000, so its own percentage is not applied. Without a price the whole cost shows as
    // a loss, (0 - 350) * 100 = -35000.
    const std::vector<Case> cases = {
        {"empty store", {}, {0, 0, 0, 0}},
        {"one long with rate and loan percent",
         {{0, "0700", "100", "400", "350", "0.9", "60"}},
         {36000, 21600, 0, 4500}},
        {"a short counts in loan and short value",
         {{0, "0700", "100", "400", "350", "1", "50"}, {0, "0005", "-200", "50", "60", "1", "50"}},
         {40000, 20000 - 10000, -10000, 5000 + 2000}},
        {"a price not yet arrived counts as 0", {{0, "0700", "100", nullptr, "350", "1", "50"}}, {0, 0, 0, -35000}},
        {"a loan percent that is no integer counts 0", {{0, "0700", "10", "10", "5", "1", "0.5"}}, {100, 0, 0, 50}},
        {"cost 0", {{0, "0700", "10", "10", "0", "1"}}, {100, 0, 0, 100}},
        {"CFDs and futures are left out", {{1, "0700", "10", "10", "5", "1"}, {2, "HSI", "1", "20000", "19000", "1", "0", "50"}},
         {0, 0, 0, 0}},
    };
    // These three kinds must give identical totals through the same signal, and the ST signal has
    // to stay silent.
    for (const EmBroker broker : {EmBroker_KestInternational, EmBroker_KestHongKong, EmBroker_KestInteractive}) {
        for (const Case& c : cases) {
            QSignalSpy spy(CGlobalVar::GetInstance(), &CGlobalVar::Signal_PositionAmount);
            QSignalSpy st(CGlobalVar::GetInstance(), &CGlobalVar::Signal_SxaoPositionAmount);
            calcPositionAmount(StoreOf(c.positions), broker);
            // Doubles are compared exactly here, without a tolerance, so a new case needs numbers
            // whose result is reproduced exactly.
            EXPECT_EQ(Totals(spy), c.expected) << c.what << ", kind " << broker;
            EXPECT_TRUE(st.isEmpty());
        }
    }
}

TEST(PositionTotals, StAccountSplitsStocksFromCfdsAndFuturesWithTheirContractUnit)
{
    struct Case
    {
        const char* what;
        std::vector<Held> positions;
        std::vector<double> expected; // stock long, derivative long, derivative short, stock profit, derivative profit
    };
    // Futures multiply by their contract unit: 2 * 20000 * 50 = 2000000 long, with a profit of 100
    // * 2 * 50 = 10000. The short MHI gains 1000 as its price is 100 below cost. The CFD has an
    // empty unit, which counts as 1: -100 * 50 = -5000.
    const std::vector<Case> cases = {
        {"empty store", {}, {0, 0, 0, 0, 0}},
        {"a long stock", {{0, "0700", "100", "400", "350", "1"}}, {40000, 0, 0, 5000, 0}},
        {"a CFD short adds to the short value only", {{1, "0700", "-100", "50", "60", "1"}}, {0, 0, -5000, 0, 1000}},
        {"futures times their contract unit",
         {{2, "HSI", "2", "20000", "19900", "1", "0", "50"}, {2, "MHI", "-1", "20000", "20100", "1", "0", "10"}},
         {0, 2000000, -200000, 0, 10000 + 1000}},
        {"a future without a price yet", {{2, "HSI", "2", nullptr, "19900", "1", "0", "50"}}, {0, 0, 0, 0, -1990000}},
    };
    for (const Case& c : cases) {
        QSignalSpy spy(CGlobalVar::GetInstance(), &CGlobalVar::Signal_SxaoPositionAmount);
        QSignalSpy others(CGlobalVar::GetInstance(), &CGlobalVar::Signal_PositionAmount);
        calcPositionAmount(StoreOf(c.positions), EmBroker_KestSaxo);
        EXPECT_EQ(Totals(spy), c.expected) << c.what;
        EXPECT_TRUE(others.isEmpty());
    }
}

// Here the totals object is kept between updates and not computed from a whole store, so each step
// checks what one change alters and what it leaves.
TEST(PositionTotals, KeptTotalsFollowEachPriceAndKeepAStockAndACfdOfOneInstrumentApart)
{
    PostionInfo stock;
    stock.quantity = QStringLiteral("100");
    stock.rate = QStringLiteral("1");
    stock.cost = QStringLiteral("50");
    PostionInfo cfd = stock;
    cfd.quantity = QStringLiteral("-40");
    const instrument_key key(QStringLiteral("HKSE"), QStringLiteral("0005"));
    PositionTotals totals;
    totals.Set(0, key, stock);
    totals.Set(1, key, cfd);
    // One price reaches both positions under this key. The price for 0700, which is not held, must
    // change nothing.
    totals.SetPrice(key, QStringLiteral("60"));
    totals.SetPrice(instrument_key(QStringLiteral("HKSE"), QStringLiteral("0700")), QStringLiteral("999"));

    // The spy lives for one call, so each use sees exactly one emission of the totals as they
    // stand then.
    const auto emitted = [&totals] {
        QSignalSpy spy(CGlobalVar::GetInstance(), &CGlobalVar::Signal_SxaoPositionAmount);
        totals.Emit(EmBroker_KestSaxo);
        return Totals(spy);
    };
    // At 60 the stock is worth 100 * 60 = 6000 with a profit of 1000; the CFD is worth -40 * 60 =
    // -2400 with a loss of 400.
    EXPECT_EQ(emitted(), (std::vector<double>{6000, 0, -2400, 1000, -400}));

    // A new reply's numbers replace the old ones; a cleared list adds nothing.
    stock.quantity = QStringLiteral("200");
    // The replacement brings its own price: 200 * 55 = 11000, and the profit is again 1000 as 5 *
    // 200. The CFD keeps its price of 60, so setting one asset type does not touch the other.
    stock.price = QStringLiteral("55");
    totals.Set(0, key, stock);
    EXPECT_EQ(emitted(), (std::vector<double>{11000, 0, -2400, 1000, -400}));
    // After clearing, the signal still goes out with five zeros, so listeners can reset what they
    // show.
    totals.Clear();
    EXPECT_EQ(emitted(), (std::vector<double>{0, 0, 0, 0, 0}));
}

} // namespace
