// The order book's matching work per price move of the demo feed: 00700 moves at 10:30 in Hong
// Kong while AAPL (New York at night) does not. The subject's account waits with 5,000 limit
// buys of AAPL besides one 00700 buy; the reference's holds the 00700 buy alone. Only Match()
// is timed (thread CPU time), the feed's move is not. A book whose work follows the orders
// of the instruments that moved runs both at about the same rate.
#include "DemoData.h"
#include "DemoOrderBook.h"
#include "DemoQuoteFeed.h"
#include "RatioRun.h"
#include "ThreadCpuClock.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QLoggingCategory>
#include <QTimeZone>

#include <cstdio>
#include <memory>

namespace {

constexpr int kWaiting = 5000;

const KestDemo::DemoData* g_data = nullptr;

struct Market
{
    explicit Market(int waiting)
        : moment(QDateTime(QDate(2026, 12, 16), QTime(10, 30), QTimeZone(8 * 3600)).toSecsSinceEpoch())
        , feed(g_data->instruments, 7, KestDemo::DemoClock([this] { return moment; }))
    {
        KestDemo::AccountStart start;
        start.cash = {{QStringLiteral("HKD"), 1e10}, {QStringLiteral("USD"), 1e10}};
        const auto clock = [this](const QString&) { return moment; };
        book = std::make_unique<KestDemo::DemoOrderBook>(
            g_data->instruments,
            [this](const QString& exchange, const QString& code) { return feed.TouchOf(exchange, code).last; },
            [this](const QString& exchange, const QString& code) { return feed.TouchOf(exchange, code); },
            QMap<QString, KestDemo::AccountStart>{{QStringLiteral("bench"), start}}, KestDemo::DemoRates(),
            QMap<QString, double>{}, clock);
        const auto place = [&](const char* exchange, const char* symbol, double price) {
            return book->OrderAdd({{"token", "bench"}, {"tradeToken", "t"}, {"exchange", exchange}, {"symbol", symbol},
                                   {"order_type", "L"}, {"qty", "1"}, {"price", QString::number(price, 'f', 3)},
                                   {"bs_flag", "B"}});
        };
        const double tencent = feed.TouchOf(QStringLiteral("HKSE"), QStringLiteral("0700")).last;
        place("HKEX", "00700", tencent * 0.5);
        const double apple = feed.TouchOf(QStringLiteral("NASDAQ"), QStringLiteral("AAPL")).last;
        for (int i = 0; i < waiting; ++i)
            place("US", "AAPL", apple * 0.5);
    }

    qint64 moment;
    KestDemo::DemoQuoteFeed feed;
    std::unique_ptr<KestDemo::DemoOrderBook> book;
};

void Run(benchmark::State& state, int waiting)
{
    Market market(waiting);
    for (auto _ : state) {
        market.moment += 1;
        market.feed.Tick();
        const auto start = KestBench::ThreadCpuClock::now();
        market.book->Match();
        state.SetIterationTime(KestBench::Seconds(KestBench::ThreadCpuClock::now() - start));
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_MatchBesideWaitingOrders(benchmark::State& state)
{
    Run(state, kWaiting);
}

void BM_MatchAlone(benchmark::State& state)
{
    Run(state, 0);
}

// A fixed count of moves: the feed's own move between two matches costs far more than a match.
BENCHMARK(BM_MatchBesideWaitingOrders)->UseManualTime()->Iterations(300)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MatchAlone)->UseManualTime()->Iterations(300)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("vorn.*=false"));
    QString error;
    const std::optional<KestDemo::DemoData> data = KestDemo::DemoData::Load(KEST_DEMO_DATA_DIR, &error);
    if (!data) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    g_data = &*data;
    return KestBench::RunRatio(argc, argv, "BM_MatchBesideWaitingOrders", "BM_MatchAlone",
                               [](const std::string&, double subject, double reference) {
                                   std::printf("Matching per price move: %.0f moves/s beside %d waiting AAPL orders, "
                                               "%.0f moves/s without them, ratio %.3g (target >= 0.5)\n",
                                               subject, kWaiting, reference, subject / reference);
                               });
}
