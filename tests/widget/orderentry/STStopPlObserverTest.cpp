// The ST account's stop-order observer: its record from a chosen position, from the trade
// instrument's quotes (the quote library's real trade-handicap object on a loopback quote
// server) and from the setters.
#include "CSTStopPlObserver.h"

#include "CGlobalSignal.h"
#include "CGlobalVar.h"
#include "CQuoteCenterAPI.h"
#include "CQuoteDispathCenter.h"
#include "CRequestObj.h"
#include "CTradeObserverMgr.h"
#include "CTradeOperIocMgr.h"
#include "CUIInterface.h"
#include "GlobalSignalTypes.h"
#include "QuoteApiLoopback.h"
#include "QuoteShowInfo.h"

#include "msgid.pb.h"
#include "quote/service.pb.h"

#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

namespace {

using KestTest::QuoteRequest;
using KestTest::QuoteTestServer;
using QuoteCenterTest::QuoteApiLoopback;

// Counts the refreshes of the stop-order panels (key 0 of the trade observer registry).
class PanelCounter : public CUIInterface
{
public:
    // Registers under key 0 on construction. As a member of the fixture it exists before SetUp
    // makes the observer, so it does not miss a refresh.
    PanelCounter() { CTradeObserverMgr::GetInstance()->RegisterPanel(0, this); }
    // The registry was given this object's address, so the entry is taken out before the object
    // goes.
    ~PanelCounter() override { CTradeObserverMgr::GetInstance()->UnregisterPanel(0, this); }
    void UpdateUI() override { ++count; }
    int count = 0;
};

// Builds a position with a fixed cost. The quantity stays text, so signs, fractions and unreadable
// values reach the observer as written. The asset types used here are 0 for a stock, 1 for a
// contract for difference and 2 for a future.
PostionInfo Position(const char* quantity, int assetType = 0, const char* name = "腾讯控股")
{
    PostionInfo position;
    position.quantity = QString::fromUtf8(quantity);
    position.assetType = assetType;
    position.name = QString::fromUtf8(name);
    position.cost = QStringLiteral("350.125");
    return position;
}

// Each test gets a new observer and a pointer to its record. Tests change the record through
// signals or setters, read it through that pointer, and use the panel counter to see how often a
// refresh was sent.
class STStopPlObserverTest : public ::testing::Test
{
protected:
    // Brings up the shared loopback quote server before the first test of the suite makes an
    // observer.
    static void SetUpTestSuite() { QuoteApiLoopback::Instance(); }

    void SetUp() override
    {
        // Made through the order registry, as the fast-trade window makes it.
        observer.reset(qobject_cast<CSTStopPlObserver*>(
            CTradeOperIocMgr::GetInstance()->Resolve<CBaseTradeObserver>(3, TradeOper_Observer)));
        // The cast gives null when the registry resolves key 3 to another class. A fatal failure
        // in SetUp keeps the test body from running with a null observer.
        ASSERT_NE(observer, nullptr);
        // Making the observer is enough to enter it in the trade observer registry under key 0;
        // the test does not register it itself.
        ASSERT_EQ(CTradeObserverMgr::GetInstance()->GetObserver(0), observer.get());
        record = observer->PayloadAs<SStopProfitLoss>();
        ASSERT_NE(record, nullptr);
    }

    void TearDown() override
    {
        // Destroying the observer must also clear its registry entry, or the registry would go on
        // handing out a dangling pointer. The record pointer is not to be used after this line.
        observer.reset();
        EXPECT_EQ(CTradeObserverMgr::GetInstance()->GetObserver(0), nullptr);
    }

    // Sends the signal that announces a chosen position. The tests read the record right after
    // this call without running an event loop, so they rely on the observer handling the signal
    // before emit returns.
    void Choose(const char* exchange, const char* code, const PostionInfo& position)
    {
        emit CGlobalSignal::GetInstance()->Signal_TradePositionInfo(
            instrument_key(QLatin1String(exchange), QLatin1String(code)), position);
    }

    std::unique_ptr<CSTStopPlObserver> observer;
    // Borrowed from the observer and not freed here. It stays good for a whole test because
    // ResetData clears the record in place.
    SStopProfitLoss* record = nullptr;
    PanelCounter panels;
};

// The side is the one that closes the position: a holding of 100 gives a sale of 100, a short of
// -200 gives a purchase of 200. An exchange without a known market, such as LSE, leaves the market
// name empty and the instrument id ending in its dot.
TEST_F(STStopPlObserverTest, AChosenPositionFillsTheRecord)
{
    const struct
    {
        const char* exchange;
        const char* code;
        PostionInfo position;
        const char* instrumentId;
        const char* marketName;
        // 1 is a sale and 0 a purchase.
        int side;
        const char* sideName;
        const char* quantity;
    } cases[] = {
        {"HKSE", "00700", Position("100"), "00700.HKEX", "港股", 1, "卖出", "100"},
        {"NASDAQ", "AAPL", Position("-200"), "AAPL.US", "美股", 0, "买入", "200"},
        // Not a whole number: the side stays a sale, the quantity keeps its fraction.
        {"NYSE", "IBM", Position("-1.5"), "IBM.US", "美股", 1, "卖出", "1.5"},
        // Every digit, not six significant ones.
        {"HKSE", "01810", Position("1234567"), "01810.HKEX", "港股", 1, "卖出", "1234567"},
        {"HKSE", "01810", Position("-1200000"), "01810.HKEX", "港股", 0, "买入", "1200000"},
        // One "0" before a code under five characters, whatever the exchange's case.
        {"hkse", "700", Position("300"), "0700.HKEX", "港股", 1, "卖出", "300"},
        {"HKSE", "80737", Position("300"), "80737.HKEX", "港股", 1, "卖出", "300"},
        {"SH", "600519", Position("abc"), "600519.SHA", "上海", 1, "卖出", "0"},
        {"LSE", "VOD", Position("10"), "VOD.", "", 1, "卖出", "10"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.exchange) + " " + c.code + " " + c.position.quantity.toStdString());
        const int before = panels.count;
        Choose(c.exchange, c.code, c.position);
        // The record has many members to fill, but the panels are to be told just once per chosen
        // position.
        EXPECT_EQ(panels.count, before + 1);
        EXPECT_EQ(record->exchange, QLatin1String(c.exchange));
        EXPECT_EQ(record->code, QLatin1String(c.code));
        EXPECT_EQ(record->instrumentId, QLatin1String(c.instrumentId));
        EXPECT_EQ(record->marketName, QString::fromUtf8(c.marketName));
        EXPECT_EQ(record->side, c.side);
        EXPECT_EQ(record->sideName, QString::fromUtf8(c.sideName));
        EXPECT_EQ(record->quantity, QLatin1String(c.quantity));
        // The position's own quantity keeps its sign and its text, -200 for example, while the
        // order quantity checked above has become 200.
        EXPECT_EQ(record->positionQuantity, c.position.quantity);
        EXPECT_EQ(record->positionCost, "350.125");
        EXPECT_EQ(record->instrumentName, "腾讯控股");
        EXPECT_EQ(record->assetTypeName, "股票");
        EXPECT_EQ(record->assetType, "Stock");
    }
}

// The contract for difference is chosen after the future on the same record. Its empty product
// code, empty size text and zero multiplier show that nothing of the future is carried over.
TEST_F(STStopPlObserverTest, FuturesAndContractsForDifference)
{
    PostionInfo futures = Position("-2", 2, "恒指2612");
    futures.futureType = QStringLiteral("HSI");
    // The one text "50" feeds two members: the label with its currency per point and the number
    // 50.0.
    futures.contractUnit = QStringLiteral("50");
    Choose("HKEX", "HSI2612", futures);
    EXPECT_EQ(record->market, "FU");
    EXPECT_EQ(record->marketName, "期货");
    EXPECT_EQ(record->instrumentId, "HSI2612.FU");
    EXPECT_EQ(record->assetTypeName, "期货");
    EXPECT_EQ(record->assetType, "ContractFutures");
    EXPECT_EQ(record->productCode, "HSI");
    EXPECT_EQ(record->contractSizeText, "50港元/点");
    EXPECT_EQ(record->contractMultiplier, 50.0);
    // The future is held at -2, so closing it is a purchase.
    EXPECT_EQ(record->side, 0);

    PostionInfo cfd = Position("100", 1);
    Choose("NASDAQ", "AAPL", cfd);
    EXPECT_EQ(record->assetTypeName, "差价合约");
    EXPECT_EQ(record->assetType, "CfdOnStock");
    EXPECT_EQ(record->productCode, "");
    EXPECT_EQ(record->contractSizeText, "");
    EXPECT_EQ(record->contractMultiplier, 0.0);
}

TEST_F(STStopPlObserverTest, PriceStepsByMarketBand)
{
    const struct
    {
        const char* exchange; // chooses the record's trade market
        double price;
        double down;
        double up;
    } cases[] = {
        {"NASDAQ", 0.5, 0.001, 0.001}, {"NASDAQ", 1, 0.001, 0.01},  {"NASDAQ", 1.5, 0.01, 0.01},
        {"HKSE", 0.2, 0.001, 0.001},   {"HKSE", 0.25, 0.001, 0.005}, {"HKSE", 0.3, 0.005, 0.005},
        {"HKSE", 10, 0.01, 0.02},      {"HKSE", 15, 0.02, 0.02},     {"HKSE", 388.2, 0.2, 0.2},
        {"HKSE", 5000, 2, 5},          {"HKSE", 9000, 5, 5},         {"LSE", 1, 0.01, 0.01},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.exchange) + " " + std::to_string(c.price));
        // FindPriceStep is given just a price, so the market has to be set in the record first.
        // The code and quantity play no part in the result.
        Choose(c.exchange, "X", Position("1"));
        EXPECT_EQ(observer->FindPriceStep(c.price), qMakePair(c.down, c.up));
    }
    // After the reset the record has no market, and the step falls back to 0.01 both ways, the
    // same as for LSE above.
    observer->ResetData();
    EXPECT_EQ(observer->FindPriceStep(1), qMakePair(0.01, 0.01)) << "no market chosen";

    // The price setters store the step of their new price; each refreshes the panels once.
    Choose("NASDAQ", "AAPL", Position("100"));
    // Counted after the position is chosen, since choosing one refreshes the panels too.
    const int before = panels.count;
    observer->SetProfitEntrustPrice(QStringLiteral("1"));
    observer->SetLossEntrustPrice(QStringLiteral("0.5"));
    observer->SetLossTriggerPrice(QStringLiteral("1.5"));
    EXPECT_EQ(panels.count, before + 3);
    EXPECT_EQ(record->takeProfitPrice, "1");
    EXPECT_EQ(record->stopLossPrice, "0.5");
    EXPECT_EQ(record->stopLossTriggerPrice, "1.5");
    // Three different prices show that each member gets the step of its own price: 1 lies on the
    // border of the US bands, 0.5 below it and 1.5 above it.
    EXPECT_EQ(record->takeProfitStep, qMakePair(0.001, 0.01));
    EXPECT_EQ(record->stopLossStep, qMakePair(0.001, 0.001));
    EXPECT_EQ(record->triggerStep, qMakePair(0.01, 0.01));
}

// The setters are called through the base class, as code that knows just CBaseTradeObserver would
// call them. The cases share one record and run in order, so each check looks at the members its
// own setter wrote.
TEST_F(STStopPlObserverTest, SettersWriteTheirMembersAndRefreshOnce)
{
    const struct
    {
        const char* name;
        std::function<void(CBaseTradeObserver&)> set;
        std::function<void(const SStopProfitLoss&)> check;
    } cases[] = {
        {"validity 1", [](CBaseTradeObserver& o) { o.SetValidity(1); },
         [](const SStopProfitLoss& r) {
             EXPECT_EQ(r.validity, 1);
             EXPECT_EQ(r.validityKey, "GoodTillCancel");
             EXPECT_EQ(r.validityName, "撤单前有效");
         }},
        {"validity 0", [](CBaseTradeObserver& o) { o.SetValidity(0); },
         [](const SStopProfitLoss& r) {
             EXPECT_EQ(r.validityKey, "DayOrder");
             EXPECT_EQ(r.validityName, "当日有效");
         }},
        {"validity 5", [](CBaseTradeObserver& o) { o.SetValidity(5); },
         [](const SStopProfitLoss& r) {
             // A value without a key is still stored; it is the key text that comes out empty.
             EXPECT_EQ(r.validity, 5);
             EXPECT_EQ(r.validityKey, "");
         }},
        {"stop type 0", [](CBaseTradeObserver& o) { o.SetStopType(0); },
         [](const SStopProfitLoss& r) {
             EXPECT_EQ(r.stopType, 0);
             EXPECT_EQ(r.stopTypeKey, "Limit");
         }},
        {"stop type 2", [](CBaseTradeObserver& o) { o.SetStopType(2); },
         [](const SStopProfitLoss& r) { EXPECT_EQ(r.stopTypeKey, "OCO"); }},
        {"quantity", [](CBaseTradeObserver& o) { o.SetQuantity(QStringLiteral("1,200")); },
         [](const SStopProfitLoss& r) { EXPECT_EQ(r.quantity, "1,200"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = panels.count;
        c.set(*observer);
        // A setter that writes several members, such as the validity with its key and name, still
        // sends a single refresh.
        EXPECT_EQ(panels.count, before + 1);
        c.check(*record);
    }
    // The record starts over in place, and the panels are not told.
    const int before = panels.count;
    observer->ResetData();
    EXPECT_EQ(panels.count, before);
    // The address must not change, since whoever fetched the payload earlier goes on reading
    // through it.
    EXPECT_EQ(observer->PayloadAs<SStopProfitLoss>(), record);
    EXPECT_EQ(record->validityKey, "");
    EXPECT_EQ(record->stopType, 2);
    // Null and not merely empty: the market is back to a default-constructed string, unlike one
    // that was set to "".
    EXPECT_TRUE(record->market.isNull());
    // The quantity starts over as the text "0" and not as an empty string. The last case had left
    // "1,200" in it.
    EXPECT_EQ(record->quantity, "0");
}

// Lot size, futures tick and last price of the trade instrument, as the trade-handicap
// object hands them out.
TEST_F(STStopPlObserverTest, TradeInstrumentQuotes)
{
    QuoteTestServer& quotes = QuoteApiLoopback::Instance().server();
    CQuoteDispathCenter::GetInstance()->UnInit();
    // Answers set by earlier tests would otherwise be served here as well.
    quotes.clearAnswers();
    struct Data
    {
        // Zero means that the static reply leaves the trading unit out, which is how an instrument
        // without a lot size is played.
        int lot;
        double tick;
        double last;
    };
    // Static storage lets the answer functions below read the table without capturing it, and
    // keeps it alive for as long as they may be called.
    static const std::map<std::string, Data> data = {
        {"09988", {0, 0.05, 80.35}}, {"MHI2612", {0, 1.0, 20105}}, {"09618", {500, 0.02, 120.4}}};
    quotes.setAnswer(vexaproto::Msg_Quotation_ReqStatic, [](const QuoteRequest& r) {
        const auto it = data.find(r.instrument());
        // Requests that do not subscribe, and codes outside the table, get no reply at all.
        if (r.sub() != quote::SubOn || it == data.end())
            return QList<QByteArray>{};
        quote::ResponseStatic body;
        quote::Static* row = body.add_staticdata();
        QuoteTestServer::fillStatic(row, r.market(), r.instrument());
        // The field is set just for a real lot, so the observer's own defaults come into play for
        // the others.
        if (it->second.lot > 0)
            row->set_tradingunit(it->second.lot);
        row->set_minpricechange(it->second.tick);
        return QList<QByteArray>{QuoteTestServer::reply(r, body)};
    });
    // This answer is the same for every instrument, since the test reads nothing that depends on
    // it.
    quote::ResponseStatistics statistics;
    statistics.add_statisticsdata()->set_precloseprice(10);
    quotes.answerWith(vexaproto::Msg_Quotation_ReqStatistics, statistics);
    quotes.setAnswer(vexaproto::Msg_Quotation_ReqDyna, [](const QuoteRequest& r) {
        const auto it = data.find(r.instrument());
        if (r.sub() != quote::SubOn || it == data.end())
            return QList<QByteArray>{};
        quote::ResponseDyna body;
        body.add_dynadata()->set_lastprice(it->second.last);
        return QList<QByteArray>{QuoteTestServer::reply(r, body)};
    });

    const struct
    {
        const char* exchange;
        const char* code;
        int lotSize;
        // The order of the rows matters. The first expects the starting 0.01, the second writes
        // the future's tick of 1.0, and the third finds that 1.0 still there because a stock's own
        // tick of 0.02 is not taken over.
        QPair<double, double> steps; // after the static record
    } cases[] = {
        {"HKSE", "09988", 100, {0.01, 0.01}},  // no lot: 100, the steps stay
        {"HKEX", "MHI2612", 1, {1.0, 1.0}},    // futures without lot: 1, the tick both ways
        {"HKSE", "09618", 500, {1.0, 1.0}},    // a stock leaves the steps as they were
    };
    const int refreshes = panels.count;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        CGlobalVar::GetInstance()->SetCurTradeInstrument(instrument_key(QLatin1String(c.exchange), QLatin1String(c.code)));
        const double last = data.at(c.code).last;
        // The lot size and the last price come in separate replies, so both are waited for before
        // the steps are compared.
        ASSERT_TRUE(QTest::qWaitFor([&] { return record->lastPrice == last && record->lotSize == c.lotSize; }, 15000))
            << record->lastPrice << " " << record->lotSize;
        EXPECT_EQ(record->takeProfitStep, c.steps);
        EXPECT_EQ(record->stopLossStep, c.steps);
        EXPECT_EQ(record->triggerStep, c.steps);
    }
    // The count was taken before the first instrument was set, so this covers the static records
    // and the prices of all three.
    EXPECT_EQ(panels.count, refreshes) << "quotes alone refresh no panel";

    // A futures record keeps the contract's tick when a price is set.
    Choose("HKEX", "MHI2612", Position("1", 2));
    // At 9,000 the Hong Kong stock bands tested above already give a step of 5, so the 1.0
    // expected next can only be the contract's own tick.
    observer->SetProfitEntrustPrice(QStringLiteral("20200"));
    EXPECT_EQ(record->takeProfitStep, qMakePair(1.0, 1.0));
    CGlobalVar::GetInstance()->SetCurTradeInstrument(instrument_key());
    quotes.clearAnswers();
}

// The record takes only its own instrument's quotes: a static record or snapshot of the
// previous instrument handed out late sets nothing, and what arrived of the new one before
// its position was chosen is taken with the position.
TEST_F(STStopPlObserverTest, OnlyTheRecordsOwnInstrumentsQuotesCount)
{
    // The test emits this object's signals itself instead of waiting for the server, so it decides
    // exactly which record arrives before the position and which after it.
    CRequestObj* handicap = GetQuoteAPI()->GetTradeHandicapObj();
    ASSERT_NE(handicap, nullptr);
    // Fills the three texts these checks depend on: the exchange, the lot size and the smallest
    // price change. The numbers are passed as text, as the record holds them.
    const auto staticOf = [](const char* exchange, const char* lot, const char* tick) {
        CStaticShowInfo record;
        record.m_items[CStaticShowInfo::EXCHANGE].text = QLatin1String(exchange);
        record.m_items[CStaticShowInfo::LOT_SIZE].text = QLatin1String(lot);
        record.m_items[CStaticShowInfo::MIN_PRICE_CHANGE].text = QLatin1String(tick);
        return record;
    };
    // Names the instrument a record belongs to. This is what lets the observer tell a late record
    // of the previous instrument from one of its own.
    const auto context = [](const char* exchange, const char* code) {
        VornQtQuoteDataCenterCommonInfo info;
        info.exchange = exchange;
        info.code = code;
        return info;
    };
    // One snapshot serves all the emits below, with a new last price written into it before each.
    CDynaShowInfo snapshot;

    // The MHI future's position, its quotes handed out while it is the trade instrument.
    CGlobalVar::GetInstance()->SetCurTradeInstrument(instrument_key(QStringLiteral("HKEX"), QStringLiteral("MHI2612")));
    // Kept for the whole test, because the same record is sent again later as the late one.
    CStaticShowInfo future = staticOf("HKEX", "1", "1");
    emit handicap->quote_signal_static(&future, context("HKEX", "MHI2612"));
    snapshot.m_items[CDynaShowInfo::LAST_PRICE].text = QStringLiteral("20105");
    emit handicap->quote_signal_dyna(&snapshot, context("HKEX", "MHI2612"));
    Choose("HKEX", "MHI2612", Position("1", 2));
    // These values were sent before the position was chosen, so finding them here shows that they
    // were held back for the record and not lost.
    EXPECT_EQ(record->lotSize, 1);
    EXPECT_EQ(record->takeProfitStep, qMakePair(1.0, 1.0));
    EXPECT_EQ(record->lastPrice, 20105.0);

    // Another position: its instrument's cached records come inside the change, before the
    // position, and the future's come late.
    CGlobalVar::GetInstance()->SetCurTradeInstrument(instrument_key(QStringLiteral("HKSE"), QStringLiteral("0388")));
    CStaticShowInfo stock = staticOf("HKSE", "100", "0.2");
    emit handicap->quote_signal_static(&stock, context("HKSE", "0388"));
    snapshot.m_items[CDynaShowInfo::LAST_PRICE].text = QStringLiteral("300.4");
    emit handicap->quote_signal_dyna(&snapshot, context("HKSE", "0388"));
    Choose("HKSE", "0388", Position("500"));
    // Both records of the future now arrive after the stock's position. The price is changed to
    // 20110, so a value that slips through cannot be taken for the earlier 20105.
    emit handicap->quote_signal_static(&future, context("HKEX", "MHI2612"));
    snapshot.m_items[CDynaShowInfo::LAST_PRICE].text = QStringLiteral("20110");
    emit handicap->quote_signal_dyna(&snapshot, context("HKEX", "MHI2612"));
    // A late static record that was accepted would have set the lot size back to 1, and a late
    // snapshot would have replaced 300.4 with 20110.
    EXPECT_EQ(record->lotSize, 100);
    EXPECT_EQ(record->lastPrice, 300.4);
    // The trade instrument is global, so it is emptied again for the tests that follow.
    CGlobalVar::GetInstance()->SetCurTradeInstrument(instrument_key());
}

} // namespace
