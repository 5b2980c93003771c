// Reading a mainland instrument list of 5,000 rows into its store, against
// QJsonDocument::fromJson of the same body alone, in the same run. The counters hold
// each one's CPU time per reply and their ratio: the share of the reading that the JSON
// parse alone already costs (goal >= 0.3).
#include "CRspGetList.h"
#include "ThreadCpuClock.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QJsonDocument>

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace {

class FedGetList : public CRspGetList
{
public:
    using CRspGetList::Parse;
};

// Rows as the back end words them, spread over both exchanges and both states.
std::string GetListReply(int rows)
{
    std::string body = R"({"status":0,"message":"ok","data":{"list":[)";
    for (int i = 0; i < rows; ++i) {
        const bool sha = i % 2 == 0;
        const std::string symbol = std::to_string((sha ? 600000 : 1) + i);
        if (i > 0)
            body += ',';
        body += R"({"id":")" + std::to_string(i) + R"(","symbol":")" + symbol + R"(","display":")" + symbol
                + (sha ? ".SH" : ".SZ") + R"(","name":"浦发银行","name_en":"Shanghai Pudong Development Bank",)"
                + R"("exchange":")" + (sha ? "SHA" : "SZA") + R"(","market":"CN","active":"1.25","trade_able":")"
                + (i % 3 == 0 ? "0" : "1") + R"(","is_etf":")" + (i % 7 == 0 ? "1" : "0")
                + R"(","level":"1","ei":"3","updated_time":"2024-05-02 08:00:00"})";
    }
    return body + "]}}";
}

constexpr int kRows = 5000;

using KestBench::ThreadCpuClock;

// Both take turns within each iteration, so that both meet the same load on a shared
// machine. ratio = fromJson's time / the reader's time (the reader's rows/s over
// fromJson's).
void BM_GetListIntoStore(benchmark::State& state)
{
    using Clock = ThreadCpuClock;
    const int rows = int(state.range(0));
    const std::string body = GetListReply(rows);
    const QByteArray bytes = QByteArray::fromStdString(body);
    FedGetList reply;
    reply.Parse(body, nullptr);
    if (reply.GetGetList(GetList::ALL, GetList::TRADE_ABLE).size() != std::size_t(rows))
        state.SkipWithError("the reply does not read");
    Clock::duration reference{};
    Clock::duration reader{};
    for (auto _ : state) {
        const auto start = Clock::now();
        const QJsonDocument document = QJsonDocument::fromJson(bytes);
        benchmark::DoNotOptimize(document.isObject());
        const auto middle = Clock::now();
        reply.Parse(body, nullptr);
        benchmark::DoNotOptimize(reply.status);
        const auto end = Clock::now();
        reference += middle - start;
        reader += end - middle;
    }
    const double runs = double(state.iterations());
    const double referenceMs = std::chrono::duration<double, std::milli>(reference).count() / runs;
    const double readerMs = std::chrono::duration<double, std::milli>(reader).count() / runs;
    state.counters["fromJson_ms"] = referenceMs;
    state.counters["reader_ms"] = readerMs;
    state.counters["ratio"] = readerMs > 0 ? referenceMs / readerMs : 0;
}

} // namespace

BENCHMARK(BM_GetListIntoStore)->Arg(kRows)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
