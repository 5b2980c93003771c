// GUI-thread time of one live price update in the trade page's position list: the price
// reaches the list (as the quote handler's queued signal delivers it), the row's value,
// profit and ratio texts change, and the event-loop turn that follows runs the account
// totals and repaints. Each update gets a turn of its own, the worst case for the totals,
// which cover every position. Lists of 20 and 500 positions, built from a portfolio reply
// of the loopback trading back end, in the same run; the ratio of the median costs is
// printed at the end (target: 500 positions cost at most twice 20).
#include "CGlobalVar.h"
#include "DelayRequest.h"
#include "Position.h"
#include "PositionWidget.h"
#include "QuoteApiLoopback.h"
#include "TradeBackEnd.h"
#include "RatioRun.h"
#include "ThreadCpuClock.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QJsonArray>
#include <QTest>

#include <cstdio>
#include <map>
#include <memory>
#include <vector>

namespace {

constexpr int kReferencePositions = 20;
constexpr int kUpdatesPerIteration = 64;

struct List
{
    std::unique_ptr<PositionWidget> widget;
    std::vector<instrument_key> keys;
};

std::map<int, List> lists;

List& ListOf(int positions)
{
    List& list = lists[positions];
    if (list.widget)
        return list;
    QJsonArray products;
    for (int i = 0; i < positions; ++i) {
        const QString code = QStringLiteral("%1").arg(10000 + i);
        // Longs and shorts alike.
        products.append(QJsonObject{{"market", "HKSE"}, {"exchange", "HKSE"}, {"symbol", code}, {"name", code},
                                    {"qty", i % 3 ? "1000" : "-400"}, {"avg_cost", "12.5"}, {"rate", "1"},
                                    {"avail_sell_qty", "1000"}, {"loan_percent", "30"}});
    }
    WidgetTrade::TradeBackEnd& backEnd = WidgetTrade::TradeBackEnd::Get();
    backEnd.StartTest(WidgetTrade::Account(0, "bench-token"));
    backEnd.ServeJson("/portfolio", QJsonObject{{"products", products}});
    list.widget = std::make_unique<PositionWidget>();
    list.widget->resize(785, 352);
    list.widget->show();
    if (!QTest::qWaitFor([&] { return list.widget->findChildren<Position*>().size() == positions; }, 30000)) {
        std::fprintf(stderr, "PositionPriceBench: the list of %d positions was not built\n", positions);
        std::exit(1);
    }
    for (const auto& entry : list.widget->Store())
        for (const auto& position : entry.second)
            list.keys.push_back(position.first);
    return list;
}

void UpdatePrices(benchmark::State& state, int positions)
{
    using Clock = KestBench::ThreadCpuClock;
    List& list = ListOf(positions);
    const QString prices[2] = {QStringLiteral("12.840"), QStringLiteral("12.860")};
    std::size_t update = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        for (int n = 0; n < kUpdatesPerIteration; ++n, ++update) {
            const instrument_key& key = list.keys[update % list.keys.size()];
            list.widget->updatePositionItemDyna(key, prices[(update / list.keys.size()) % 2]);
            QCoreApplication::processEvents();
        }
        state.SetIterationTime(KestBench::Seconds(Clock::now() - start));
    }
    state.SetItemsProcessed(state.iterations() * kUpdatesPerIteration);
}

void BM_PositionPrice(benchmark::State& state)
{
    UpdatePrices(state, int(state.range(0)));
}

// Takes the subject's count only so that the reporter pairs the two.
void BM_PositionPrice20(benchmark::State& state)
{
    UpdatePrices(state, kReferencePositions);
}

BENCHMARK(BM_PositionPrice)->Arg(500)->UseManualTime();
BENCHMARK(BM_PositionPrice20)->Arg(500)->UseManualTime();

} // namespace

int main(int argc, char** argv)
{
    KestBench::UseOffscreenPlatform();
    QApplication app(argc, argv);
    QuoteCenterTest::QuoteApiLoopback::Instance();
    WidgetTrade::TradeBackEnd::Get();
    DelayRequest::getInstance()->setPause(std::chrono::milliseconds(10));
    const int result = KestBench::RunRatio(
        argc, argv, "BM_PositionPrice", "BM_PositionPrice20",
        [](const std::string& positions, double subject, double reference) {
            std::printf("%s positions: %.0f updates/s, %d positions: %.0f updates/s, cost ratio %.2f (target <= 2)\n",
                        positions.c_str(), subject, kReferencePositions, reference, reference / subject);
        });
    lists.clear();
    return result;
}
