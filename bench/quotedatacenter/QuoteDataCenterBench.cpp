// Snapshot pushes per second from the quote socket to a connected slot, for 2,000 subscribed
// instruments, against decoding the same frames alone in the same run. The ratio is printed
// at the end.
#include "QuoteTestServer.h"
#include "RatioReporter.h"
#include "SnapshotPush.h"
#include "VornQtDataModuleMarket.h"
#include "VornQtQuoteDataCenter.h"

#include "msgid.pb.h"
#include "quote/service.pb.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QLoggingCategory>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

using KestTest::FramedTestServer;
using KestTest::QuoteRequest;
using KestTest::QuoteTestServer;
namespace Quote = Tavrel::DataModule::Quote;

constexpr int kInstruments = 2000;
constexpr int kPushesPerInstrument = 5;

// A data center connected to a quote server with 2,000 snapshot subscriptions, and the
// pushes for all of them.
class Setup
{
public:
    Setup();

    // Declared before center and so destroyed after it: the client goes away while its server
    // still exists.
    QuoteTestServer server;
    std::unique_ptr<VornQtQuoteDataCenter> center;
    // BM_DecodeOnly reads these one by one, while BM_SocketToSlot sends the same envelopes as
    // stream, so both handle identical content.
    std::vector<QByteArray> pushes; // envelopes
    QByteArray stream;              // the same, framed, for one write
    bool ready = false;
};

// Made in main, after the application object, and gone before it.
Setup* g_setup = nullptr;

Setup::Setup()
{
    VornQtQuoteDataCenterConfig config;
    config.host = QuoteTestServer::host().toStdString();
    config.port = std::to_string(server.port());
    config.heartbeatIntervalMs = 0;
    config.receiveTimeoutMs = 0;
    center = std::make_unique<VornQtQuoteDataCenter>(config);
    for (int i = 0; i < kInstruments; ++i)
        center->SubscribeDyna("HKSE", std::to_string(10000 + i), Quote::DynaReqRegular, Quote::FreqDefault);
    // The early returns leave ready false, and the benchmarks then skip instead of measuring an
    // incomplete setup.
    if (!center->Start())
        return;
    // Needs no check of the message type, because snapshots are the only subscriptions made here.
    const auto subscribe = [](const QuoteRequest& r) { return r.sub() == quote::SubOn; };
    if (!server.waitFor(subscribe, kInstruments, 30000))
        return;
    // Pushes carry the request ids the server received, so they can be built only after all 2,000
    // subscriptions have arrived.
    const QList<QuoteRequest> subscriptions = server.requests(subscribe);
    for (int round = 0; round < kPushesPerInstrument; ++round)
        for (int i = 0; i < subscriptions.size(); ++i)
            pushes.push_back(KestBench::SnapshotPush(subscriptions[i].reqId, i, round));
    for (const QByteArray& push : pushes)
        stream += FramedTestServer::frame(push);
    ready = true;
}

void BM_SocketToSlot(benchmark::State& state)
{
    Setup& setup = *g_setup;
    if (!setup.ready) {
        state.SkipWithError("no quote connection");
        return;
    }
    const int expected = int(setup.pushes.size());
    int received = 0;
    double checksum = 0;
    // The loop and counters are declared before receiver, so the connection ends before the
    // variables its slot refers to.
    QEventLoop loop;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &loop, [&] { loop.exit(1); });
    QObject receiver;
    QObject::connect(setup.center.get(), &VornQtQuoteDataCenter::Signal_Vorn_QuoteDataCenter_ReceiveSubscribeDyna,
                     &receiver, [&](VornQtDataModuleQuoteResponseDyna* reply, const VornQtQuoteDataCenterCommonInfo&) {
                         // The first row is read only when there is one, but a reply without rows
                         // still counts as received; otherwise the loop would wait for the
                         // timeout.
                         const auto rows = reply->GetResponseContentList();
                         if (!rows.empty())
                             checksum += static_cast<const Tavrel::DataModuleQt::VornQtDataModuleQuoteResponseDynaContent*>(
                                             rows.front())
                                             ->GetLastPrice();
                         if (++received == expected)
                             loop.quit();
                     });
    for (auto _ : state) {
        // Reset for each batch, as the slot quits only when the count equals expected exactly.
        received = 0;
        setup.server.framed().sendRaw(setup.stream);
        // The 30 seconds start anew for each batch of 10,000 pushes. A timeout ends exec with 1,
        // the last push with 0.
        guard.start(30000);
        const int result = loop.exec();
        guard.stop();
        if (result != 0) {
            state.SkipWithError("lost pushes");
            break;
        }
    }
    benchmark::DoNotOptimize(checksum);
    state.SetItemsProcessed(state.iterations() * expected);
}

void BM_DecodeOnly(benchmark::State& state)
{
    Setup& setup = *g_setup;
    if (!setup.ready) {
        state.SkipWithError("no quote connection");
        return;
    }
    double checksum = 0;
    for (auto _ : state) {
        // Decodes on this thread without socket, framing or event loop, which leaves those as the
        // difference between the two rates. Codec and reply are new for each push.
        for (const QByteArray& push : setup.pushes) {
            VornQtDataModuleMarket codec;
            VornQtDataModuleMarket::Reply reply;
            codec.DeserializeQuoteResponseContent(push.constData(), uint32_t(push.size()), reply);
            // Reading the id uses the decoded result, and a null reply adds 0 instead of being
            // dereferenced.
            checksum += reply ? double(reply->GetReqID()) : 0;
        }
    }
    benchmark::DoNotOptimize(checksum);
    // One iteration covers as many pushes as in BM_SocketToSlot, so the rates can be divided
    // directly.
    state.SetItemsProcessed(state.iterations() * int64_t(setup.pushes.size()));
}

} // namespace

BENCHMARK(BM_DecodeOnly)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SocketToSlot)->UseRealTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("vorn.network.socket.info=false"));
    benchmark::Initialize(&argc, argv);
    // A local after app, so it is destroyed before the application object.
    Setup setup;
    g_setup = &setup;
    KestBench::RatioReporter reporter("BM_SocketToSlot", "BM_DecodeOnly",
        [](const std::string&, double endToEnd, double decode) {
            // Both are rates: 150,000 pushes/s end to end against 200,000 decoded gives ratio
            // 0.75, the share of decoding speed that is left after transport and delivery.
            std::printf("%d instruments: socket to slot %.0f pushes/s, decode alone %.0f pushes/s, ratio %.2f\n",
                        kInstruments, endToEnd, decode, endToEnd / decode);
        });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    g_setup = nullptr;
    return 0;
}
