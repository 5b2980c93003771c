// Reading a mainland instrument list of 5,000 rows into its store, against
// QJsonDocument::fromJson of the same body alone, in the same run. The ratio printed at
// the end is the reader's rows/s over fromJson's: the share of the reading that the
// JSON parse alone already costs.
#include "CRspGetList.h"
#include "RatioReporter.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QJsonDocument>

#include <benchmark/benchmark.h>

#include <cstdio>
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

void BM_FromJson(benchmark::State& state)
{
    const QByteArray body = QByteArray::fromStdString(GetListReply(int(state.range(0))));
    for (auto _ : state) {
        const QJsonDocument document = QJsonDocument::fromJson(body);
        benchmark::DoNotOptimize(document.isObject());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_GetListIntoStore(benchmark::State& state)
{
    const std::string body = GetListReply(int(state.range(0)));
    FedGetList reply;
    reply.Parse(body, nullptr);
    if (reply.GetGetList(GetList::ALL, GetList::TRADE_ABLE).size() != std::size_t(state.range(0)))
        state.SkipWithError("the reply does not read");
    for (auto _ : state) {
        reply.Parse(body, nullptr);
        benchmark::DoNotOptimize(reply.status);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(BM_FromJson)->Arg(kRows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetListIntoStore)->Arg(kRows)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    KestBench::RatioReporter reporter("BM_GetListIntoStore", "BM_FromJson",
        [](const std::string& args, double reader, double reference) {
            std::printf("getlist of %s rows: reader %.0f rows/s, fromJson alone %.0f rows/s, ratio %.2f (goal >= 0.3)\n",
                        args.c_str(), reader, reference, reader / reference);
        });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
