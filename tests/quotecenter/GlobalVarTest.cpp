// The shared selection state: its signals as receivers connect them (by text, also across
// threads), the order of what its setters emit, and the ids it shows.
#include "CGlobalVar.h"
#include "SignalRecorder.h"
#include "QStringPrint.h"

#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// One row of the signal table. A single run of emitIt must raise the named signal exactly once,
// because the test that walks the table expects a count of 1. It may raise other signals too,
// since only the one named in the row is watched.
struct SignalCase
{
    // The leading 2 marks a signal and the 1 below a slot, as Qt's macros encode them. The
    // argument list must be in Qt's normalized form, without spaces or const references, so a
    // parameter taken as const instrument_key& is written instrument_key.
    const char* signal; // as SIGNAL() spells it
    const char* slot;   // the recorder's slot, as SLOT() spells it
    // Runs twice per row, first on the test's thread and then on a worker, so it has to emit on
    // the second run as well.
    std::function<void(CGlobalVar*)> emitIt;
    const char* recorded;
};

// The table is built on the first call and shared afterwards. Rows go through a setter where the
// test relies on one to raise the signal, and emit directly otherwise.
const std::vector<SignalCase>& SignalCases()
{
    static const std::vector<SignalCase> cases = {
        {"2changeColorMode()", "1onNothing()", [](CGlobalVar* g) { emit g->changeColorMode(); }, "()"},
        {"2Signal_Refresh_Quote()", "1onNothing()", [](CGlobalVar* g) { emit g->Signal_Refresh_Quote(); }, "()"},
        {"2Singnal_ChangeInstrument(instrument_key)", "1onKey(instrument_key)",
         [](CGlobalVar* g) { g->SetInstrument({"HKSE", "00700", "腾讯控股"}); }, "HKSE/00700/腾讯控股"},
        {"2Signal_Change_Trade_Instrument(instrument_key)", "1onKey(instrument_key)",
         [](CGlobalVar* g) { g->SetCurTradeInstrument({"NASDAQ", "AAPL"}); }, "NASDAQ/AAPL/"},
        {"2Signal_ChangeIndex(EStatusIndexType)", "1onIndex(EStatusIndexType)",
         [](CGlobalVar* g) { emit g->Signal_ChangeIndex(QUOTECENTER::STATUS_INDEX_HK); }, "index 2"},
        {"2Signal_ChangeMarketEnum(EInstrumentType)", "1onKind(EInstrumentType)",
         [](CGlobalVar* g) { g->SetInstrument({"SZ", "000002"}); }, "kind 4"},
        {"2Signal_ChangeTradeMarketEnum(EInstrumentType)", "1onKind(EInstrumentType)",
         [](CGlobalVar* g) { g->SetCurTradeInstrument({"HKEX", "HSI2412"}); }, "kind 7"},
        {"2Singal_PositionCfd(bool)", "1onFlag(bool)",
         [](CGlobalVar* g) { g->SetCurTradeInstrument({"US", "TSLA"}, true, true); }, "true"},
        {"2Signal_PositionAction(float,QString,QString,int,double,bool,bool)",
         "1onAction(float,QString,QString,int,double,bool,bool)",
         [](CGlobalVar* g) { g->SetPositionAction(0.5f, "HSI", "恒指", -3, 18250.5, true, false); },
         "0.5 HSI 恒指 -3 18250.5 1 0"},
        {"2Signal_PositionAmount(double,double,double,double)", "1onAmount(double,double,double,double)",
         [](CGlobalVar* g) { emit g->Signal_PositionAmount(1.5, 2, -3, 4.25); }, "1.5 2 -3 4.25"},
        {"2Signal_SxaoPositionAmount(double,double,double,double,double)",
         "1onSxaoAmount(double,double,double,double,double)",
         [](CGlobalVar* g) { emit g->Signal_SxaoPositionAmount(1, 2, 3, 4, 5.5); }, "1 2 3 4 5.5"},
        {"2Signal_Show_Service()", "1onNothing()", [](CGlobalVar* g) { g->sendShowService(); }, "()"},
        {"2Signal_ChangeDish_State()", "1onNothing()",
         [](CGlobalVar* g) {
             // The setter stays silent when the state is unchanged, so a fixed value would emit at
             // most on the first of the two runs. Toggling guarantees a change each time: from
             // BIDDING_NONE the first run moves to BIDDING_PRE_MARKET and the second moves back.
             g->setFieldDishState(g->getFieldDishState() == BIDDING_NONE ? BIDDING_PRE_MARKET : BIDDING_NONE);
         },
         "()"},
    };
    return cases;
}

TEST(GlobalVar, SignalsConnectByTextDirectlyAndFromAWorkerThread)
{
    CGlobalVar* state = CGlobalVar::GetInstance();
    for (const SignalCase& c : SignalCases()) {
        SCOPED_TRACE(c.signal);
        // Direct: a spy made from the text needs the text and its argument types known.
        {
            // The inner block ends the spy before the threaded half, so it counts only the direct
            // emission.
            QSignalSpy spy(state, c.signal);
            ASSERT_TRUE(spy.isValid());
            c.emitIt(state);
            EXPECT_EQ(spy.count(), 1);
        }
        // Queued: emitted in a worker thread, received in this one.
        SignalRecorder recorder;
        // The default connection type is decided at each emission. The recorder lives in this
        // thread, so an emission from the worker is queued here, which also requires every
        // argument type to be known to Qt's meta-type system.
        const QMetaObject::Connection connection = QObject::connect(state, c.signal, &recorder, c.slot);
        ASSERT_TRUE(connection);
        std::unique_ptr<QThread> worker(QThread::create([&c, state] { c.emitIt(state); }));
        worker->start();
        // Waiting for the worker runs no events in this thread, so afterwards the signal has been
        // emitted but its slot call is still pending.
        ASSERT_TRUE(worker->wait(10000));
        // Processes events until the pending call arrives; without this the recorder would stay
        // empty.
        EXPECT_TRUE(QTest::qWaitFor([&recorder] { return !recorder.calls().isEmpty(); }, 5000));
        // Comparing the whole list checks both the argument values and that no second call has
        // come in.
        EXPECT_EQ(recorder.calls(), QStringList{QString::fromUtf8(c.recorded)});
        // Shows that the slot ran here and not in the emitting worker.
        EXPECT_EQ(recorder.lastThread(), QThread::currentThread());
        QObject::disconnect(connection);
    }
}

TEST(GlobalVar, SetInstrumentEmitsTheKindThenTheKeyOnEveryCall)
{
    CGlobalVar* state = CGlobalVar::GetInstance();
    QStringList order;
    // These lambdas run directly inside the setter, so the list holds the exact emission order.
    // They capture a local by reference and must be disconnected before the test returns.
    const auto kind = QObject::connect(state, &CGlobalVar::Signal_ChangeMarketEnum,
                                       [&order](EInstrumentType type) { order << QStringLiteral("kind %1").arg(type); });
    const auto key = QObject::connect(state, &CGlobalVar::Singnal_ChangeInstrument,
                                      [&order](const instrument_key& k) { order << k.exchange + "." + k.code; });
    state->SetInstrument({"HKSE", "00700"});
    state->SetInstrument({"HKSE", "00700"});
    // The second, identical call repeats both entries: the setter does not filter out an unchanged
    // instrument.
    EXPECT_EQ(order, (QStringList{"kind 2", "HKSE.00700", "kind 2", "HKSE.00700"}));
    EXPECT_EQ(state->GetInstrument(), instrument_key("HKSE", "00700"));

    // The first two connections stay active, so a trade setter that also raised the shown
    // instrument's signals would add entries here and fail the comparison.
    order.clear();
    const auto tradeKind = QObject::connect(state, &CGlobalVar::Signal_ChangeTradeMarketEnum,
                                            [&order](EInstrumentType type) { order << QStringLiteral("trade kind %1").arg(type); });
    const auto tradeKey = QObject::connect(state, &CGlobalVar::Signal_Change_Trade_Instrument,
                                           [&order](const instrument_key& k) { order << "trade " + k.code; });
    const auto cfd = QObject::connect(state, &CGlobalVar::Singal_PositionCfd,
                                      [&order](bool isCfd) { order << QStringLiteral("cfd %1").arg(isCfd); });
    state->SetCurTradeInstrument({"NASDAQ", "AAPL"});
    // The second argument makes the setter emit the CFD signal and the third is the value it
    // carries, hence "cfd 0". The call above omits both and produces no cfd entry.
    state->SetCurTradeInstrument({"NASDAQ", "TSLA"}, true, false);
    EXPECT_EQ(order, (QStringList{"trade kind 1", "trade AAPL", "trade kind 1", "trade TSLA", "cfd 0"}));
    EXPECT_EQ(state->GetCurTradeInstrument(), instrument_key("NASDAQ", "TSLA"));
    EXPECT_EQ(state->GetInstrument(), instrument_key("HKSE", "00700")) << "the shown instrument is apart";
    // The state object outlives this test. The checks above are EXPECT, so a failed one still
    // reaches this loop.
    for (const auto& connection : {kind, key, tradeKind, tradeKey, cfd})
        QObject::disconnect(connection);
}

// The exchange is matched regardless of case ("nyse", "gem"), but it doesn't settle the kind
// alone: SH.000001 is INSTRUMENT_OTHER while SZ.000001 is INSTRUMENT_SZA. Unlisted or empty
// exchanges also give INSTRUMENT_OTHER.
TEST(GlobalVar, InstrumentKindsFollowTheMarketGroup)
{
    const struct
    {
        const char* exchange;
        const char* code;
        EInstrumentType kind;
    } cases[] = {
        {"NASDAQ", "AAPL", INSTRUMENT_US},   {"nyse", "IBM", INSTRUMENT_US},      {"HKSE", "00700", INSTRUMENT_HK},
        {"gem", "08001", INSTRUMENT_HK},     {"SH", "600000", INSTRUMENT_SHA},    {"SZ", "000002", INSTRUMENT_SZA},
        {"USSECTOR", "BK1", INSTRUMENT_SECTOR}, {"HKSECTOR", "BK2", INSTRUMENT_SECTOR},
        {"HKEX", "HSI2412", INSTRUMENT_FUTURES}, {"COMEX", "GC", INSTRUMENT_FUTURES},
        {"SH", "000001", INSTRUMENT_OTHER},  {"SZ", "399001", INSTRUMENT_OTHER},  {"SZ", "399006", INSTRUMENT_OTHER},
        {"SZ", "000001", INSTRUMENT_SZA},    {"XETRA", "SAP", INSTRUMENT_OTHER},  {"", "", INSTRUMENT_OTHER},
    };
    CGlobalVar* state = CGlobalVar::GetInstance();
    QSignalSpy spy(state, &CGlobalVar::Signal_ChangeMarketEnum);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.exchange) + "." + c.code);
        // Resets the count so that each row sees only its own emission.
        spy.clear();
        state->SetInstrument({c.exchange, c.code});
        ASSERT_EQ(spy.count(), 1);
        EXPECT_EQ(spy.at(0).at(0).value<EInstrumentType>(), c.kind);
    }
}

// Hong Kong codes are padded with zeros to five digits, so 700 and 0700 both become 00700.HK.
// Sector codes and codes of an unknown exchange come back without a suffix.
TEST(GlobalVar, InstrumentIds)
{
    const struct
    {
        const char* exchange;
        const char* code;
        const char* id;
    } cases[] = {
        {"HKSE", "700", "00700.HK"},     {"hkse", "0700", "00700.HK"}, {"GEM", "08001", "08001.HK"},
        {"NASDAQ", "AAPL", "AAPL.US"},   {"SH", "600000", "600000.SH"}, {"SZ", "000002", "000002.SZ"},
        {"HKEX", "HSI2412", "HSI2412.FU"}, {"USSECTOR", "BK001", "BK001"}, {"HKSECTOR", "BK002", "BK002"},
        {"XETRA", "SAP", "SAP"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CGlobalVar::GetInstance()->GetInstrumentId(c.exchange, c.code), QString::fromUtf8(c.id)) << c.exchange;
}

TEST(GlobalVar, DishStateSignalsOnlyChanges)
{
    CGlobalVar* state = CGlobalVar::GetInstance();
    // Sets a known start before the spy exists, so whatever state an earlier test left neither
    // matters nor gets counted.
    state->setFieldDishState(BIDDING_NONE);
    QSignalSpy spy(state, &CGlobalVar::Signal_ChangeDish_State);
    state->setFieldDishState(BIDDING_NONE);
    EXPECT_EQ(spy.count(), 0);
    state->setFieldDishState(BIDDING_PRE_MARKET);
    state->setFieldDishState(BIDDING_PRE_MARKET);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(state->getFieldDishState(), BIDDING_PRE_MARKET);
    state->setFieldDishState(BIDDING_AFTER_HOURS);
    // The count is cumulative: one for entering pre-market, one for moving on to after hours, none
    // for the repeated values.
    EXPECT_EQ(spy.count(), 2);
    // Puts the shared state back to BIDDING_NONE for whatever runs next in this process.
    state->setFieldDishState(BIDDING_NONE);
}

} // namespace
