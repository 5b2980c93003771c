// The cost of one snapshot record in a market list: the seventeen cell updates the data
// control makes for it (CMarketListModel::UpdateItem), with 1,000 and 20,000 rows against
// the same record in a list of 100 rows, in the same run. Records go to the 40 rows from the
// middle of the list on, the rows a page scrolled there shows (only those are subscribed),
// and alternate between two values, so every record changes its cells. The ratio of the
// median costs is printed at the end (target: 20,000 rows cost at most 1.2 times 100 rows).
#include "CMarketListModel.h"
#include "QuoteColumnTable.h"
#include "QuoteItem.h"
#include "QuoteShowInfo.h"
#include "RatioRun.h"
#include "ThreadCpuClock.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdio>
#include <iterator>
#include <map>
#include <memory>
#include <vector>

namespace {

constexpr int kReferenceRows = 100;
constexpr int kRowsReached = 40;
constexpr int kRecordsPerIteration = 256;

// The kinds a snapshot record feeds, in the data control's order.
const int kSnapshotKinds[] = {33, 32, 36, 7, 8, 28, 29, 20, 23, 22, 13, 14, 6, 27, 19, 15, 37};

struct List
{
    std::unique_ptr<CMarketListModel> model;
    std::vector<instrument_key> reached;
    std::vector<tagQuoteShowInfo> values[2];
};

List& ListOf(int rows)
{
    static std::map<int, List> lists;
    List& list = lists[rows];
    if (list.model)
        return list;
    list.model = std::make_unique<CMarketListModel>(Market::NYSE_LIST);
    const QVector<int> kinds = MarketColumnLists.value(Market::NYSE_LIST);
    for (int row = 0; row < rows; ++row) {
        const instrument_key key(row % 2 ? "NYSE" : "NASDAQ", QStringLiteral("C%1").arg(row));
        QList<QStandardItem*> cells;
        for (int kind : kinds) {
            auto* cell = new QuoteItem;
            list.model->InitItem(cell, kind, key);
            cells << cell;
        }
        list.model->appendRow(cells);
        if (row >= rows / 2 && row < rows / 2 + kRowsReached)
            list.reached.push_back(key);
    }
    for (int parity = 0; parity < 2; ++parity)
        for (int kind : kSnapshotKinds) {
            tagQuoteShowInfo info;
            info.text = QStringLiteral("%1.%2").arg(kind).arg(parity ? 250 : 125);
            info.colorIndex = parity;
            list.values[parity].push_back(info);
        }
    return list;
}

// Timed on the thread's CPU clock: on a machine shared with builds, waiting for a core is
// not the model's cost.
void UpdateRecords(benchmark::State& state, int rows)
{
    using Clock = KestBench::ThreadCpuClock;
    List& list = ListOf(rows);
    std::size_t record = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        for (int n = 0; n < kRecordsPerIteration; ++n, ++record) {
            const instrument_key& key = list.reached[record % list.reached.size()];
            const auto& values = list.values[(record / list.reached.size()) % 2];
            for (std::size_t i = 0; i < std::size(kSnapshotKinds); ++i)
                list.model->UpdateItem(key, kSnapshotKinds[i], values[i]);
        }
        state.SetIterationTime(KestBench::Seconds(Clock::now() - start));
    }
    state.SetItemsProcessed(state.iterations() * kRecordsPerIteration);
}

void BM_UpdateItem(benchmark::State& state)
{
    UpdateRecords(state, int(state.range(0)));
}

// Takes the subject's row count only so that the reporter pairs the two.
void BM_UpdateItem100(benchmark::State& state)
{
    UpdateRecords(state, kReferenceRows);
}

BENCHMARK(BM_UpdateItem)->Arg(1000)->Arg(20000)->UseManualTime();
BENCHMARK(BM_UpdateItem100)->Arg(1000)->Arg(20000)->UseManualTime();

} // namespace

int main(int argc, char** argv)
{
    KestBench::UseOffscreenPlatform();
    QApplication app(argc, argv);
    return KestBench::RunRatio(
        argc, argv, "BM_UpdateItem", "BM_UpdateItem100", [](const std::string& rows, double subject, double reference) {
            std::printf("%s rows: %.0f records/s, %d rows: %.0f records/s, cost ratio %.2f (target <= 1.2)\n",
                        rows.c_str(), subject, kReferenceRows, reference, reference / subject);
        });
}
