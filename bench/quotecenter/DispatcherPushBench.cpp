// Snapshot pushes for 2,000 subscribed instruments from a loopback quote server through the
// entry object's data center, the live-quote dispatcher and one request object per
// instrument to a connected slot, against a slot connected to the data center's own
// snapshot signal for the same pushes (the dispatcher then disconnected from it), in the
// same run. Both sides run in turns, several times; the ratio of their medians is printed
// at the end.
#include "AddressCfg.h"
#include "CPathMgr.h"
#include "CQuoteCenterAPI.h"
#include "CQuoteDispathCenter.h"
#include "CRequestObj.h"
#include "QuoteTestServer.h"
#include "InterleavedRuns.h"
#include "RatioReporter.h"
#include "SnapshotPush.h"
#include "VornQtQuoteDataCenter.h"

#include "msgid.pb.h"
#include "quote/service.pb.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

using KestTest::FramedTestServer;
using KestTest::QuoteRequest;
using KestTest::QuoteTestServer;

constexpr int kInstruments = 2000;
// With 2,000 instruments this makes 10,000 pushes per iteration.
constexpr int kPushesPerInstrument = 5;
constexpr int kWaitMs = 60000;

// A list row's object: emits every record it is sent.
class RowObj : public CRequestObj
{
public:
    using Context = VornQtQutoteDataCenterResponseInfo;
    void SendStatic(CStaticShowInfo* info, const Context& c) override { emit quote_signal_static(info, c); }
    void SendStatistics(CStatisticsShowInfo* info, const Context& c) override { emit quote_signal_statistics(info, c); }
    void SendDyna(CDynaShowInfo* info, const Context& c) override { emit quote_signal_dyna(info, c); }
    void SendPreDyna(CDynaShowInfo* info, const Context& c) override { emit quote_signal_predyna(info, c); }
    void SendPostDyna(CDynaShowInfo* info, const Context& c) override { emit quote_signal_postdyna(info, c); }
    void SendTick(CTickShowInfo* info, const Context& c) override { emit quote_signal_tick(info, c); }
    void SendMMP(CMMPShowInfo* info, const Context& c) override { emit quote_signal_mmp(info, c); }
    void SendStatus(CInstrumentStatusShowInfo* info, const Context& c) override { emit quote_signal_status(info, c); }
    void CancelRequest() override
    {
        // Both registrations hold this object's raw pointer, so they have to be withdrawn before
        // the object is destroyed.
        CQuoteDispathCenter::GetInstance()->UnRegisterStatic(m_strExchange, m_strCode, this);
        CQuoteDispathCenter::GetInstance()->UnRegisterDyna(m_strExchange, m_strCode, this);
    }
};

// Gives distinct codes from 10000 to 11999. Request and RegisterDyna must use the same code for a
// row, so both take it from here.
std::string Code(int instrument)
{
    return std::to_string(10000 + instrument);
}

// The entry object's data center connected to the server, one row object per instrument
// with static data cached and the snapshot registered, and the pushes for all of them.
class Setup
{
public:
    // Any step that fails or times out returns early and leaves ready false, which both benchmarks
    // turn into a skip.
    Setup();
    ~Setup();

    // Members are destroyed in reverse order, so the rows go first, then the server, and the two
    // directories last.
    QTemporaryDir home;
    QTemporaryDir program;
    QuoteTestServer server;
    std::vector<std::unique_ptr<RowObj>> rows;
    QByteArray stream; // every push, framed, for one write
    int pushes = 0;
    bool ready = false;

    // Called by the receiving slot for each push.
    void Count()
    {
        // Quits on exactly the last expected push. Outside PushAll loop is null, so a late push is
        // counted but cannot touch a loop that no longer exists.
        if (++received == pushes && loop)
            loop->quit();
    }
    int received = 0;
    QEventLoop* loop = nullptr;
};

// Registered benchmark functions receive only their State, so main passes the shared setup through
// this pointer.
Setup* g_setup = nullptr;

Setup::Setup()
{
    // The order matters: the paths are set before the address file is looked up, the file is
    // complete before Reload, and Reload comes before the API's Init, so that the data center
    // finds the loopback port.
    CPathMgr::Init(home.path(), program.path());
    QFile addresses(QDir(program.path()).filePath("addresscfg.json"));
    if (!addresses.open(QIODevice::WriteOnly))
        return;
    addresses.write(QJsonDocument(QJsonObject{{"quotecenter", QJsonObject{{"api", QJsonObject{
                                                   {"sockethost", QuoteTestServer::host()},
                                                   {"socketport", QString::number(server.port())}}}}}})
                        .toJson());
    // Closing flushes QFile's buffer, so the whole JSON is on disk before Reload.
    addresses.close();
    AddressCfg::GetInstance()->Reload();

    server.setAnswer(vexaproto::Msg_Quotation_ReqStatic, [](const QuoteRequest& r) {
        quote::ResponseStatic body;
        quote::Static* row = body.add_staticdata();
        row->set_exchangeid("HKSE");
        row->set_exchangename("HKSE");
        row->set_instrumentid(r.instrument());
        row->set_instrumentname("name " + r.instrument());
        row->mutable_tradetime()->set_timezone(8);
        row->set_tradingunit(100);
        // Only a subscription gets the static row; any other request of this type is answered with
        // nothing.
        return r.sub() == quote::SubOn ? QList<QByteArray>{QuoteTestServer::reply(r, body)} : QList<QByteArray>{};
    });
    GetQuoteAPI()->Init();
    VornQtQuoteDataCenter* center = GetQuoteAPI()->GetQuoteDataCenter();
    // qWaitFor keeps processing events while it waits, so the connection can progress on this
    // thread.
    if (!center || !QTest::qWaitFor([center] { return center->IsSocketConnected(); }, kWaitMs))
        return;

    int statics = 0;
    // Connected before the first request, so no reply is missed. The lambda refers to the local
    // counter and is therefore disconnected below before the early return, whether the wait
    // succeeded or not.
    const QMetaObject::Connection counter = QObject::connect(
        center, &VornQtQuoteDataCenter::Signal_Vorn_QuoteDataCenter_ReceiveSubscribeStatic,
        [&statics](VornQtDataModuleQuoteResponseStatic*, const VornQtQutoteDataCenterResponseInfo&) { ++statics; });
    for (int i = 0; i < kInstruments; ++i) {
        rows.push_back(std::make_unique<RowObj>());
        rows.back()->Request("HKSE", QString::fromStdString(Code(i)));
    }
    const bool cached = QTest::qWaitFor([&statics] { return statics >= kInstruments; }, kWaitMs);
    QObject::disconnect(counter);
    if (!cached)
        return;
    // Snapshots are registered only after 2,000 static replies have come in, so static traffic is
    // over before the pushes are prepared.
    for (int i = 0; i < kInstruments; ++i)
        CQuoteDispathCenter::GetInstance()->RegisterDyna("HKSE", QString::fromStdString(Code(i)), rows[std::size_t(i)].get());

    // Checks the message type too, since the server has also received the static subscriptions.
    const auto subscribed = [](const QuoteRequest& r) {
        return r.msgId == vexaproto::Msg_Quotation_ReqDyna && r.sub() == quote::SubOn;
    };
    if (!server.waitFor(subscribed, kInstruments, kWaitMs))
        return;
    // The request ids are known only from what the server received, and each push must carry the
    // id of its subscription.
    const QList<QuoteRequest> subscriptions = server.requests(subscribed);
    // Each round visits all instruments before any gets its next push. Building and framing happen
    // here, so the timed loop only sends the finished bytes.
    for (int round = 0; round < kPushesPerInstrument; ++round)
        for (int i = 0; i < subscriptions.size(); ++i)
            stream += FramedTestServer::frame(KestBench::SnapshotPush(subscriptions[i].reqId, i, round));
    // Must equal the number of frames in stream: fewer would end PushAll too early, more would
    // make it wait for its timeout.
    pushes = int(subscriptions.size()) * kPushesPerInstrument;
    ready = true;
}

// The body runs before the members are destroyed, so the dispatcher drops its pointers while the
// row objects still exist.
Setup::~Setup()
{
    for (auto& row : rows)
        row->CancelRequest();
}

// Sends every push once and runs the event loop until Count has seen them all.
bool PushAll(Setup& setup)
{
    QEventLoop loop;
    QTimer guard;
    guard.setSingleShot(true);
    // A timeout leaves the loop with 1 while quit() in Count leaves it with 0, which is how exec
    // tells lost pushes from a complete set.
    QObject::connect(&guard, &QTimer::timeout, &loop, [&] { loop.exit(1); });
    // The counter and the loop pointer are set before anything is sent, so the first push is
    // already counted towards this round.
    setup.received = 0;
    setup.loop = &loop;
    setup.server.framed().sendRaw(setup.stream);
    guard.start(kWaitMs);
    const bool complete = loop.exec() == 0;
    // The loop is a local, so the pointer is cleared before it goes out of scope.
    setup.loop = nullptr;
    return complete;
}

void BM_ThroughDispatcher(benchmark::State& state)
{
    Setup& setup = *g_setup;
    if (!setup.ready) {
        state.SkipWithError("no quote connection");
        return;
    }
    double checksum = 0;
    // Context of all 2,000 connections: when it is destroyed on return they go too, so the next
    // turn does not count pushes twice. It is declared after checksum and so goes before the
    // variable its slots write to.
    QObject receiver;
    for (auto& row : setup.rows)
        QObject::connect(row.get(), &CRequestObj::quote_signal_dyna, &receiver,
                         [&](CDynaShowInfo* info, const VornQtQuoteDataCenterCommonInfo&) {
                             checksum += info->m_items[CDynaShowInfo::LAST_PRICE].text.size();
                             setup.Count();
                         });
    for (auto _ : state) {
        if (!PushAll(setup)) {
            state.SkipWithError("lost pushes");
            break;
        }
    }
    benchmark::DoNotOptimize(checksum);
    // Items are pushes, so the reported rate is pushes per second, as in BM_DataCenterSlot.
    state.SetItemsProcessed(state.iterations() * setup.pushes);
}

void BM_DataCenterSlot(benchmark::State& state)
{
    Setup& setup = *g_setup;
    if (!setup.ready) {
        state.SkipWithError("no quote connection");
        return;
    }
    VornQtQuoteDataCenter* center = GetQuoteAPI()->GetQuoteDataCenter();
    // The same pushes reach only this slot: the dispatcher leaves the snapshot signal meanwhile.
    const char* signal = SIGNAL(Signal_Vorn_QuoteDataCenter_ReceiveSubscribeDyna(VornQtDataModuleQuoteResponseDyna*,
                                                                                 VornQtQutoteDataCenterResponseInfo));
    // The null slot removes every connection from this signal to the dispatcher. The string form
    // is matched by signature at run time, so a changed parameter type shows up only then.
    QObject::disconnect(center, signal, CQuoteDispathCenter::GetInstance(), nullptr);
    double checksum = 0;
    QObject receiver;
    // The slot counts through the same Count as the other benchmark, so both sides stop on the
    // same condition and differ only in the path to it.
    QObject::connect(center, &VornQtQuoteDataCenter::Signal_Vorn_QuoteDataCenter_ReceiveSubscribeDyna, &receiver,
                     [&](VornQtDataModuleQuoteResponseDyna* reply, const VornQtQuoteDataCenterCommonInfo&) {
                         checksum += double(reply->GetResponseContentList().size());
                         setup.Count();
                     });
    for (auto _ : state) {
        if (!PushAll(setup)) {
            state.SkipWithError("lost pushes");
            break;
        }
    }
    // Also reached after lost pushes. The two benchmarks take turns, and without this connection
    // the next BM_ThroughDispatcher turn would receive nothing and run into its 60-second timeout.
    QObject::connect(center, signal, CQuoteDispathCenter::GetInstance(),
                     SLOT(RecvDyna(VornQtDataModuleQuoteResponseDyna*, VornQtQutoteDataCenterResponseInfo)));
    benchmark::DoNotOptimize(checksum);
    state.SetItemsProcessed(state.iterations() * setup.pushes);
}

// Real time, because the event loop also waits for the socket and CPU time would leave that out.
BENCHMARK(BM_ThroughDispatcher)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DataCenterSlot)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Keeps the socket's info messages from being written, and timed, during the runs.
    QLoggingCategory::setFilterRules(QStringLiteral("vorn.network.socket.info=false"));
    KestBench::InitializeInterleaved(argc, argv, 5);
    {
        // The inner block destroys the setup, and with it the rows and the server, while the
        // application object still exists.
        Setup setup;
        g_setup = &setup;
        KestBench::RatioReporter reporter(
            "BM_ThroughDispatcher", "BM_DataCenterSlot", [](const std::string&, double subject, double reference) {
                // Both values are rates, so higher is better: 80,000 pushes/s against 100,000
                // gives ratio 0.80.
                std::printf("%d instruments: through dispatcher and request objects %.0f pushes/s, data center slot "
                            "%.0f pushes/s, ratio %.2f (target >= 0.8)\n",
                            kInstruments, subject, reference, subject / reference);
            });
        benchmark::RunSpecifiedBenchmarks(&reporter);
        // Cleared before setup goes out of scope at the end of the block.
        g_setup = nullptr;
    }
    benchmark::Shutdown();
    return 0;
}
