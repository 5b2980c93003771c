// How long the demo quote socket's pushes wait while the client asks for rankings: the longest
// gap between the 1-second snapshot pushes of a followed instrument while the 20,000-row NASDAQ
// gainers' list is asked again and again (the next once the last is answered), against the
// longest gap of the same feed with no ranking asked, in the same run. The demo's clock passes a
// minute each second, so every ranking is the first of its minute: at a trading hour each row's
// day goes on, before the open each row shows its last session.
#include "DemoData.h"
#include "DemoListsBenchMain.h"
#include "DemoMarketLists.h"
#include "DemoQuoteFeed.h"
#include "VornQtDataModuleQuoteResponseInstrumentList.h"
#include "VornQtQuoteDataCenter.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLoggingCategory>
#include <QTimeZone>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <string>

namespace {

namespace Quote = Tavrel::DataModule::Quote;

KestDemo::DemoMarketLists* g_lists = nullptr;

constexpr int kPushMs = 1000;
constexpr int kRunMs = 12000;

struct Gaps
{
    qint64 longest = 0;
    int pushes = 0;
    int rankings = 0;
};

// A feed whose clock starts at an hour of New York on 16 December 2026 and passes a minute
// each second, and the client's data center on it.
class PushWatch
{
public:
    explicit PushWatch(int hhmm)
        : m_start(QDateTime(QDate(2026, 12, 16), QTime(hhmm / 100, hhmm % 100),
                            QTimeZone(QByteArrayLiteral("America/New_York")))
                      .toSecsSinceEpoch())
        , m_wall(Started())
        , m_feed(*g_lists, 3, KestDemo::DemoClock([this] { return m_start + m_wall.elapsed() * 60 / 1000; }))
        , m_center(Config(m_feed.port()))
    {
        QObject::connect(&m_center, &VornQtQuoteDataCenter::Signal_Vorn_QuoteDataCenter_ConnectToServer, &m_loop,
                         [this] { m_loop.quit(); });
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, &m_loop, [this] { m_loop.exit(1); });
        guard.start(10000);
        m_connected = m_center.Start() && m_loop.exec() == 0;
        QObject::connect(&m_center, &VornQtQuoteDataCenter::Signal_Vorn_QuoteDataCenter_ReceiveSubscribeDyna, &m_loop,
                         [this](auto...) { Pushed(); });
        QObject::connect(&m_center, &VornQtQuoteDataCenter::Signal_Vorn_QuoteDataCenter_ReceiveInstrumentList, &m_loop,
                         [this](Tavrel::DataModuleQt::VornQtDataModuleQuoteResponseInstrumentList* reply,
                                const VornQtQuoteDataCenterCommonInfo&) {
                             if (reply->GetResponseContentList().size() == 20000)
                                 ++m_gaps.rankings;
                             if (m_ranking)
                                 Rank();
                         });
    }

    bool connected() const { return m_connected; }

    // Follows an instrument that trades then for kRunMs, ranking meanwhile or not.
    Gaps Watch(const std::string& exchange, const std::string& code, bool ranking)
    {
        m_gaps = Gaps();
        m_ranking = ranking;
        m_center.SubscribeDyna(exchange, code, Quote::DynaReqRegular, Quote::FreqDefault);
        m_feed.Start(kPushMs);
        if (ranking)
            Rank();
        QTimer::singleShot(kRunMs, &m_loop, [this] { m_loop.quit(); });
        m_loop.exec();
        m_ranking = false;
        m_center.UnsubscribeDyna(exchange, code, Quote::DynaReqRegular, Quote::FreqDefault);
        m_last.invalidate();
        return m_gaps;
    }

private:
    // The feed reads the clock as it is made.
    static QElapsedTimer Started()
    {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }

    static VornQtQuoteDataCenterConfig Config(quint16 port)
    {
        VornQtQuoteDataCenterConfig config;
        config.host = "127.0.0.1";
        config.port = std::to_string(port);
        config.heartbeatIntervalMs = 0;
        config.receiveTimeoutMs = 60000;
        return config;
    }

    void Rank() { m_center.RequestInstrumentList("NASDAQ", "", -1, 0, -1, "Updown", 1, Quote::SubNone); }

    void Pushed()
    {
        ++m_gaps.pushes;
        if (m_last.isValid())
            m_gaps.longest = std::max(m_gaps.longest, m_last.elapsed());
        m_last.start();
    }

    qint64 m_start;
    QElapsedTimer m_wall;
    KestDemo::DemoQuoteFeed m_feed;
    VornQtQuoteDataCenter m_center;
    QEventLoop m_loop;
    QElapsedTimer m_last;
    Gaps m_gaps;
    bool m_ranking = false;
    bool m_connected = false;
};

void BM_LongestPushGapWhileRanking(benchmark::State& state)
{
    for (auto _ : state) {
        // New York's regular session trades at 15:00; at 03:00 Hong Kong's index futures do.
        const bool trading = state.range(0) == 1500;
        const std::string exchange = trading ? "NASDAQ" : "HKEX";
        const std::string code = trading ? "AAPL" : "HSI2612";
        PushWatch watch(int(state.range(0)));
        if (!watch.connected()) {
            state.SkipWithError("no quote socket");
            return;
        }
        const Gaps reference = watch.Watch(exchange, code, false);
        const Gaps ranked = watch.Watch(exchange, code, true);
        if (reference.pushes < 2 || ranked.pushes < 2) {
            state.SkipWithError("no pushes");
            return;
        }
        state.counters["longest_gap_ms"] = double(ranked.longest);
        state.counters["reference_gap_ms"] = double(reference.longest);
        state.counters["ratio"] = double(ranked.longest) / double(reference.longest);
        state.counters["rankings"] = ranked.rankings;
    }
}

} // namespace

// hhmm of New York: trading, before the open.
BENCHMARK(BM_LongestPushGapWhileRanking)->Arg(1500)->Arg(300)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

int main(int argc, char** argv)
{
    return RunOnDemoLists(argc, argv, &g_lists);
}
