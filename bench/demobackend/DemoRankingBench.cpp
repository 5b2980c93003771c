// The demo quote socket's ranking of the NASDAQ list (20,000 rows) by change, asked through
// the client's data center: at a trading hour (each row's day so far), after the close (each
// row's whole day) and before the open (each row's last session from its daily bars). Wall
// time of the first answer of a minute, which makes every row's day, and of a later one in
// the same minute; a 热点股票 page waits for it, and the feed's moves wait meanwhile.
#include "DemoData.h"
#include "DemoListsBenchMain.h"
#include "DemoMarketLists.h"
#include "DemoQuoteFeed.h"
#include "VornQtDataModuleQuoteResponseInstrumentList.h"
#include "VornQtQuoteDataCenter.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QLoggingCategory>
#include <QTimeZone>
#include <QTimer>

#include <memory>

namespace {

namespace Quote = Tavrel::DataModule::Quote;

KestDemo::DemoMarketLists* g_lists = nullptr;

// A feed standing at an hour of New York on 16 December 2026, and the client's data center
// connected to it.
struct Ranking
{
    explicit Ranking(int hhmm)
        : moment(QDateTime(QDate(2026, 12, 16), QTime(hhmm / 100, hhmm % 100),
                           QTimeZone(QByteArrayLiteral("America/New_York")))
                     .toSecsSinceEpoch())
        , feed(*g_lists, 3, KestDemo::DemoClock([this] { return moment; }))
        , center(Config(feed.port()))
    {
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, &loop, [this] { loop.exit(1); });
        QObject::connect(&center, &VornQtQuoteDataCenter::Signal_Vorn_QuoteDataCenter_ConnectToServer, &loop,
                         [this] { loop.quit(); });
        QObject::connect(&center, &VornQtQuoteDataCenter::Signal_Vorn_QuoteDataCenter_ReceiveInstrumentList, &loop,
                         [this](Tavrel::DataModuleQt::VornQtDataModuleQuoteResponseInstrumentList* reply,
                                const VornQtQuoteDataCenterCommonInfo&) {
                             rows = reply->GetResponseContentList().size();
                             loop.quit();
                         });
        guard.start(10000);
        connected = center.Start() && loop.exec() == 0;
    }

    static VornQtQuoteDataCenterConfig Config(quint16 port)
    {
        VornQtQuoteDataCenterConfig config;
        config.host = "127.0.0.1";
        config.port = std::to_string(port);
        config.heartbeatIntervalMs = 0;
        return config;
    }

    // The gainers' list, whole.
    bool Ask()
    {
        rows = 0;
        center.RequestInstrumentList("NASDAQ", "", -1, 0, -1, "Updown", 1, Quote::SubNone);
        guard.start(60000);
        return loop.exec() == 0 && rows == 20000;
    }

    qint64 moment;
    KestDemo::DemoQuoteFeed feed;
    VornQtQuoteDataCenter center;
    QEventLoop loop;
    QTimer guard;
    std::size_t rows = 0;
    bool connected = false;
};

void BM_FirstRankingOfAMinute(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto ranking = std::make_unique<Ranking>(int(state.range(0)));
        state.ResumeTiming();
        if (!ranking->connected || !ranking->Ask()) {
            state.SkipWithError("no ranking");
            break;
        }
        state.PauseTiming();
        ranking.reset();
        state.ResumeTiming();
    }
}

void BM_LaterRankingOfTheMinute(benchmark::State& state)
{
    Ranking ranking(int(state.range(0)));
    if (!ranking.connected || !ranking.Ask()) {
        state.SkipWithError("no ranking");
        return;
    }
    for (auto _ : state) {
        if (!ranking.Ask()) {
            state.SkipWithError("no ranking");
            break;
        }
    }
}

} // namespace

// hhmm of New York: trading, after the close, before the open.
BENCHMARK(BM_FirstRankingOfAMinute)->Arg(1100)->Arg(1700)->Arg(300)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LaterRankingOfTheMinute)->Arg(1100)->Arg(1700)->Arg(300)->UseRealTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return RunOnDemoLists(argc, argv, &g_lists);
}
