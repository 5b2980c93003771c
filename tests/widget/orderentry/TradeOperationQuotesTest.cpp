// Lot size, last price and minimum price change of the trade instrument, from the quote
// library's real trade-handicap object and data center on a loopback quote server.
#include "TradeOperationManage.h"

#include "CGlobalVar.h"
#include "CQuoteCenterAPI.h"
#include "CQuoteDispathCenter.h"
#include "CRequestObj.h"
#include "QuoteApiLoopback.h"
#include "QuoteShowInfo.h"

#include "msgid.pb.h"
#include "quote/service.pb.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <thread>

namespace {

using KestTest::QuoteRequest;
using KestTest::QuoteTestServer;
using QuoteCenterTest::QuoteApiLoopback;

// What the server knows of one instrument; a field left empty is not sent.
struct Instrument
{
    std::optional<int> lot;
    std::optional<double> minChange;
    std::optional<double> lastPrice;
    const char* name;
};

// Instrument code to its data; every test uses codes of its own, since the quote library's
// cache keeps what it learnt for the whole process.
const std::map<std::string, Instrument> kInstruments = {
    {"00700", {500, 0.2, 388.2, "腾讯控股"}},
    {"AAPL", {1, 0.01, 190.5, "苹果"}},
    {"00005", {std::nullopt, std::nullopt, 60.55, "汇丰控股"}},
    {"HSI2412", {std::nullopt, 1.0, 21000, "恒指2412"}},
    {"GC2412", {100, 0.1, 2650.3, "黄金2412"}},
    {"VOD", {100, 0.01, 72.3, "沃达丰"}},
    {"600519", {std::nullopt, 0.01, 1500, "贵州茅台"}},
    {"IBM", {1, 0.01, std::nullopt, "IBM"}},
    {"00388", {500, 0.2, 300.4, "香港交易所"}},
    {"MSFT", {1, 0.01, 420.1, "微软"}},
    {"00939", {1000, 0.01, 6.5, "建设银行"}},
};

class TradeOperationQuotes : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { QuoteApiLoopback::Instance(); }

    void SetUp() override
    {
        quotes = &QuoteApiLoopback::Instance().server();
        CQuoteDispathCenter::GetInstance()->UnInit();
        quotes->clearAnswers();
        quotes->setAnswer(vexaproto::Msg_Quotation_ReqStatic, [](const QuoteRequest& r) {
            const auto it = kInstruments.find(r.instrument());
            if (r.sub() != quote::SubOn || it == kInstruments.end())
                return QList<QByteArray>{};
            return QList<QByteArray>{QuoteTestServer::reply(r, StaticOf(r.market(), r.instrument()))};
        });
        quote::ResponseStatistics statistics;
        statistics.add_statisticsdata()->set_precloseprice(10);
        quotes->answerWith(vexaproto::Msg_Quotation_ReqStatistics, statistics);
        quotes->setAnswer(vexaproto::Msg_Quotation_ReqDyna, [](const QuoteRequest& r) {
            if (r.sub() != quote::SubOn || kInstruments.count(r.instrument()) == 0)
                return QList<QByteArray>{};
            return QList<QByteArray>{QuoteTestServer::reply(r, DynaOf(r.instrument(), std::nullopt))};
        });
        if (rulesFirst)
            manage = TradeOperationManage::GetInstance();
        handicap = GetQuoteAPI()->GetTradeHandicapObj();
        ASSERT_NE(handicap, nullptr);
        // Counts the snapshots the trade-handicap object hands out, after the rules' own
        // (direct) connection has read them.
        QObject::connect(handicap, &CRequestObj::quote_signal_dyna, &watch,
                         [this](CDynaShowInfo*, const VornQtQuoteDataCenterCommonInfo& info) { ++delivered[info.code]; });
        QObject::connect(handicap, &CRequestObj::quote_signal_static, &watch,
                         [this](CStaticShowInfo*, const VornQtQuoteDataCenterCommonInfo& info) { ++delivered[info.code + "/static"]; });
    }

    void TearDown() override
    {
        CGlobalVar::GetInstance()->SetCurTradeInstrument(instrument_key());
        quotes->clearAnswers();
    }

    static quote::ResponseStatic StaticOf(const std::string& exchange, const std::string& code)
    {
        const Instrument& data = kInstruments.at(code);
        quote::ResponseStatic body;
        quote::Static* row = body.add_staticdata();
        QuoteTestServer::fillStatic(row, exchange, code);
        row->set_instrumentname(data.name);
        if (data.lot)
            row->set_tradingunit(*data.lot);
        if (data.minChange)
            row->set_minpricechange(*data.minChange);
        return body;
    }

    // The instrument's snapshot, or one at another last price.
    static quote::ResponseDyna DynaOf(const std::string& code, std::optional<double> lastPrice)
    {
        quote::ResponseDyna body;
        quote::Dyna* row = body.add_dynadata();
        if (const std::optional<double> price = lastPrice ? lastPrice : kInstruments.at(code).lastPrice)
            row->set_lastprice(*price);
        return body;
    }

    static void Trade(const char* exchange, const char* code)
    {
        CGlobalVar::GetInstance()->SetCurTradeInstrument(instrument_key(QLatin1String(exchange), QLatin1String(code)));
    }

    // The last subscribe of the server for (code, message id).
    std::optional<QuoteRequest> Subscribed(const char* code, int msgId) const
    {
        const QList<QuoteRequest> seen = quotes->requests([&](const QuoteRequest& r) {
            return r.msgId == msgId && r.sub() == quote::SubOn && r.instrument() == code;
        });
        return seen.isEmpty() ? std::nullopt : std::optional<QuoteRequest>(seen.last());
    }

    bool WaitDelivered(const std::string& what, int count = 1)
    {
        return QTest::qWaitFor([&] { return delivered[what] >= count; }, 15000);
    }

    // Whether the rules exist before the trade instrument's records come.
    bool rulesFirst = true;
    KestTest::QuoteTestServer* quotes = nullptr;
    TradeOperationManage* manage = nullptr;
    CRequestObj* handicap = nullptr;
    QObject watch;
    std::map<std::string, int> delivered;
};

// Lot size, name and last price of each kind of instrument, and what the rules leave out.
TEST_F(TradeOperationQuotes, EachKindOfInstrumentGivesItsLotPriceAndMinimumChange)
{
    const struct
    {
        const char* exchange;
        const char* code;
        std::optional<int> lot; // nullopt: no sigLotSize at all
        std::optional<double> minChange;
        std::optional<double> lastPrice;
    } cases[] = {
        {"HKSE", "00005", 100, std::nullopt, 60.55},     // no lot in the static data
        {"HKEX", "HSI2412", 1, 1.0, 21000},              // futures without a lot: 1
        {"COMEX", "GC2412", 100, 0.1, 2650.3},
        {"SH", "600519", 100, std::nullopt, 1500},
        {"NYSE", "IBM", 1, std::nullopt, std::nullopt},  // a snapshot without a last price
        {"LSE", "VOD", std::nullopt, std::nullopt, std::nullopt}, // no trade market
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        QSignalSpy lots(manage, &TradeOperationManage::sigLotSize);
        QSignalSpy prices(manage, &TradeOperationManage::sigLastPrice);
        QSignalSpy changes(manage, &TradeOperationManage::sigMinPriceChange);
        Trade(c.exchange, c.code);
        ASSERT_TRUE(WaitDelivered(c.code)) << "no snapshot reached the trade-handicap object";
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return lots.count() >= (c.lot ? 1 : 0) && changes.count() >= (c.minChange ? 1 : 0)
                   && prices.count() >= (c.lastPrice ? 1 : 0);
        }));
        QTest::qWait(50); // nothing more is told

        ASSERT_EQ(lots.count(), c.lot ? 1 : 0);
        if (c.lot) {
            EXPECT_EQ(lots.at(0).at(0).toInt(), *c.lot);
            EXPECT_EQ(lots.at(0).at(1).toString(), QString::fromUtf8(kInstruments.at(c.code).name));
        }
        ASSERT_EQ(changes.count(), c.minChange ? 1 : 0);
        if (c.minChange) {
            EXPECT_EQ(changes.at(0).at(0).toDouble(), *c.minChange);
        }
        ASSERT_EQ(prices.count(), c.lastPrice ? 1 : 0);
        if (c.lastPrice) {
            EXPECT_EQ(prices.at(0).at(0).toDouble(), *c.lastPrice);
        }
    }
}

// A's static data and snapshots keep coming while the trade instrument moves to B: from the
// change on, only B's lot, name and price reach the panels.
TEST_F(TradeOperationQuotes, AfterAnInstrumentChangeOnlyTheNewInstrumentsValuesArrive)
{
    Trade("HKSE", "00388");
    ASSERT_TRUE(WaitDelivered("00388"));
    const std::optional<QuoteRequest> staticA = Subscribed("00388", vexaproto::Msg_Quotation_ReqStatic);
    const std::optional<QuoteRequest> dynaA = Subscribed("00388", vexaproto::Msg_Quotation_ReqDyna);
    ASSERT_TRUE(staticA && dynaA);

    std::atomic<bool> pushing{true};
    std::atomic<int> pushed{0};
    std::thread pusher([&] {
        const quote::ResponseStatic staticBody = StaticOf("HKSE", "00388");
        const QByteArray staticFrame = QuoteTestServer::envelope(staticA->reqId, staticA->msgId + 1, &staticBody);
        while (pushing) {
            const quote::ResponseDyna dyna = DynaOf("00388", 300.0 + 0.2 * (pushed % 10));
            quotes->send(staticFrame);
            quotes->send(QuoteTestServer::envelope(dynaA->reqId, dynaA->msgId + 1, &dyna));
            ++pushed;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    // The user picks B while the trade-handicap object is handing out one of A's pushed
    // snapshots: whatever reaches the panels after that moment must be B's.
    QSignalSpy lots(manage, &TradeOperationManage::sigLotSize);
    QSignalSpy prices(manage, &TradeOperationManage::sigLastPrice);
    QSignalSpy changes(manage, &TradeOperationManage::sigMinPriceChange);
    int lotsBefore = -1, pricesBefore = -1, changesBefore = -1;
    const int seenBefore = delivered["00388"];
    QObject user;
    QObject::connect(handicap, &CRequestObj::quote_signal_dyna, &user,
                     [&](CDynaShowInfo*, const VornQtQuoteDataCenterCommonInfo& info) {
                         if (info.code != "00388" || lotsBefore >= 0 || delivered["00388"] < seenBefore + 10)
                             return;
                         lotsBefore = lots.count();
                         pricesBefore = prices.count();
                         changesBefore = changes.count();
                         Trade("NASDAQ", "AAPL");
                     });
    const bool changed = QTest::qWaitFor([&] { return lotsBefore >= 0; }, 15000);
    const bool arrived = changed && WaitDelivered("AAPL");
    const int atArrival = pushed;
    const bool keptPushing = QTest::qWaitFor([&] { return pushed >= atArrival + 50; }, 15000);
    QTest::qWait(50); // the last pushes land
    pushing = false;
    pusher.join();
    ASSERT_TRUE(changed) << "A's pushes did not arrive";
    ASSERT_TRUE(arrived);
    EXPECT_TRUE(keptPushing);

    ASSERT_GT(lots.count(), lotsBefore);
    for (int i = lotsBefore; i < lots.count(); ++i) {
        EXPECT_EQ(lots.at(i).at(0).toInt(), 1);
        EXPECT_EQ(lots.at(i).at(1).toString(), QStringLiteral("苹果"));
    }
    ASSERT_GT(prices.count(), pricesBefore);
    for (int i = pricesBefore; i < prices.count(); ++i)
        EXPECT_EQ(prices.at(i).at(0).toDouble(), 190.5);
    EXPECT_EQ(changes.count(), changesBefore);
}

// A record handed out late, after the trade instrument changed, is not the new instrument's:
// the rules ignore it. Hong Kong codes count as one in either form.
TEST_F(TradeOperationQuotes, RecordsOfAnotherInstrumentAreIgnored)
{
    Trade("NASDAQ", "MSFT");
    // MSFT's lot and price are in: nothing of MSFT is counted below.
    ASSERT_TRUE(WaitDelivered("MSFT"));
    ASSERT_TRUE(WaitDelivered("MSFT/static"));

    CStaticShowInfo record;
    record.m_items[CStaticShowInfo::CODE].text = QStringLiteral("0999");
    record.m_items[CStaticShowInfo::NAME].text = QStringLiteral("测试控股");
    record.m_items[CStaticShowInfo::EXCHANGE].text = QStringLiteral("HKSE");
    record.m_items[CStaticShowInfo::LOT_SIZE].text = QStringLiteral("2000");
    CDynaShowInfo snapshot;
    snapshot.m_items[CDynaShowInfo::LAST_PRICE].text = QStringLiteral("388.200");
    VornQtQuoteDataCenterCommonInfo hk;
    hk.exchange = "HKSE";
    hk.code = "0999"; // the server knows nothing of it: only these records exist

    QSignalSpy lots(manage, &TradeOperationManage::sigLotSize);
    QSignalSpy prices(manage, &TradeOperationManage::sigLastPrice);
    emit handicap->quote_signal_static(&record, hk);
    emit handicap->quote_signal_dyna(&snapshot, hk);
    EXPECT_EQ(lots.count(), 0);
    EXPECT_EQ(prices.count(), 0);

    // The same records while the instrument is traded under its five-digit code.
    CGlobalVar::GetInstance()->SetCurTradeInstrument(instrument_key(QStringLiteral("HKSE"), QStringLiteral("00999")));
    emit handicap->quote_signal_static(&record, hk);
    emit handicap->quote_signal_dyna(&snapshot, hk);
    ASSERT_EQ(lots.count(), 1);
    EXPECT_EQ(lots.at(0).at(0).toInt(), 2000);
    ASSERT_EQ(prices.count(), 1);
    EXPECT_EQ(prices.at(0).at(0).toDouble(), 388.2);

    // Another exchange with the same code, and a snapshot without a price.
    VornQtQuoteDataCenterCommonInfo otherExchange = hk;
    otherExchange.exchange = "GEM";
    emit handicap->quote_signal_static(&record, otherExchange);
    snapshot.m_items[CDynaShowInfo::LAST_PRICE].text = QStringLiteral("--");
    emit handicap->quote_signal_dyna(&snapshot, hk);
    emit handicap->quote_signal_static(nullptr, hk);
    EXPECT_EQ(lots.count(), 1);
    EXPECT_EQ(prices.count(), 1);
}

// The rules are made with the first order panel, which may come after the trade-handicap
// object handed out the trade instrument's static record (a stock page's fast-trade panel made
// at the trade login): they still learn its lot, which is sent only once.
class TradeOperationQuotesMadeLate : public TradeOperationQuotes
{
protected:
    TradeOperationQuotesMadeLate() { rulesFirst = false; }
};

TEST_F(TradeOperationQuotesMadeLate, RulesMadeAfterTheStaticRecordStillLearnTheLot)
{
    Trade("HKSE", "00939");
    ASSERT_TRUE(WaitDelivered("00939/static"));
    ASSERT_TRUE(WaitDelivered("00939"));

    manage = TradeOperationManage::GetInstance();
    const instrument_key traded(QStringLiteral("HKSE"), QStringLiteral("00939"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return manage->KnownQuote(traded).lotSize.has_value(); }, 5000));
    const TradeOperationManage::TradeQuote known = manage->KnownQuote(traded);
    EXPECT_EQ(known.lotSize.value_or(0), 1000);
    EXPECT_EQ(known.name, QStringLiteral("建设银行"));
}

} // namespace
