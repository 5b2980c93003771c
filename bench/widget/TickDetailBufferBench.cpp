// The tick-detail page's buffer, measured through its data handler (page hidden, so only the
// buffer works): one live tick at the five-page limit, and the answer of 400 earlier ticks
// put in front, each against a std::deque that takes the same ticks as the same cells, in
// the same run. The cost ratios are printed at the end.
#include "CGlobalVar.h"
#include "CRequestObj.h"
#include "CTickDetailDataHandler.h"
#include "QuoteShowInfo.h"
#include "RatioRun.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdio>
#include <deque>

namespace {

using Tick = CTickDetailDataHandler::Tick;

// Without tables a page is 200 ticks: the limit is 1000, a request 400.
constexpr int kLimit = 1000;
constexpr int kBatch = 400;

// The values travel as benchmark arguments: state.range(0) picks the branch in both benchmarks,
// and main compares the argument text with LiveTick to choose the label.
enum Case : int { LiveTick = 0, EarlierBatch = 1 };

// Answers every one-shot request with a fresh request id for the shown instrument.
class OneShotSource : public CRequestObj
{
public:
    using Context = VornQtQutoteDataCenterResponseInfo;
    void SendStatic(CStaticShowInfo*, const Context&) override {}
    void SendStatistics(CStatisticsShowInfo*, const Context&) override {}
    void SendDyna(CDynaShowInfo*, const Context&) override {}
    void SendPreDyna(CDynaShowInfo*, const Context&) override {}
    void SendPostDyna(CDynaShowInfo*, const Context&) override {}
    void SendTick(CTickShowInfo*, const Context&) override {}
    void SendMMP(CMMPShowInfo*, const Context&) override {}
    void SendStatus(CInstrumentStatusShowInfo*, const Context&) override {}
    void CancelRequest() override {}
    // The arguments are ignored. The returned reply is also kept in asked, so that BM_Handler can
    // send its batch under the very id the handler was given. Ids start at 1 and never repeat
    // within one source.
    VornQtQuoteDataCenterCommonInfo ReqUnsubTick(long long, long long, int) override
    {
        asked.reqID = ++m_next;
        asked.exchange = "NASDAQ";
        asked.code = "AAPL";
        return asked;
    }
    VornQtQuoteDataCenterCommonInfo asked;

private:
    quint64 m_next = 0;
};

// Both ends are included: Ticks(1, 1000) holds 1000 rows, Ticks(id, id) a single one, and a first
// above last gives none.
CTickShowInfo Ticks(qint64 first, qint64 last)
{
    CTickShowInfo info;
    for (qint64 id = first; id <= last; ++id) {
        CTickShowInfo::Row row;
        row.id = id;
        // Id 125 becomes time 10:02:05, price 308.125 in colour 2 and volume 12500 in colour 0, so
        // neighbouring ticks differ in their texts and colours.
        row.time.text = QStringLiteral("10:%1:%2").arg(id / 60 % 60, 2, 10, QLatin1Char('0')).arg(id % 60, 2, 10, QLatin1Char('0'));
        row.price.text = QStringLiteral("%1.%2").arg(300 + id % 9).arg(id % 1000, 3, 10, QLatin1Char('0'));
        row.price.colorIndex = int(id % 3);
        row.volume.text = QString::number(id * 100);
        row.volume.colorIndex = int((id + 1) % 3);
        info.m_rows.push_back(row);
    }
    return info;
}

// Gives the deque the cells the handler is compared on; the time cell has no colour of its own in
// the row, so it gets index 0. QString shares its data, so the texts are not copied character by
// character.
Tick TickOf(const CTickShowInfo::Row& row)
{
    return {TableCell{row.time.text, 0}, TableCell{row.price.text, row.price.colorIndex},
            TableCell{row.volume.text, row.volume.colorIndex}, row.id};
}

void BM_Handler(benchmark::State& state)
{
    // The instrument is the one OneShotSource puts into its replies; change both together.
    CGlobalVar::GetInstance()->SetInstrument(instrument_key("NASDAQ", "AAPL"));
    OneShotSource source;
    CTickDetailDataHandler handler(&source);
    handler.ConnectQuoteSignals();
    const VornQtQuoteDataCenterCommonInfo live;
    if (state.range(0) == LiveTick) {
        // The buffer is filled to its limit before timing starts, so each timed tick has to push
        // an old one out.
        CTickShowInfo snapshot = Ticks(1, kLimit);
        emit source.quote_signal_tick(&snapshot, live);
        // Ids 1001 to 2000 are formatted in advance, which keeps the string building out of the
        // measurement.
        std::vector<CTickShowInfo> next;
        for (qint64 id = kLimit + 1; id <= kLimit + 1000; ++id)
            next.push_back(Ticks(id, id));
        std::size_t at = 0;
        for (auto _ : state) {
            // No event loop turns inside this loop, so only work done within the emit itself is
            // timed.
            emit source.quote_signal_tick(&next[at], live);
            at = (at + 1) % next.size();
        }
        if (handler.RowCount() != kLimit)
            state.SkipWithError("the buffer left its limit");
        state.SetItemsProcessed(state.iterations());
    } else {
        CTickShowInfo batch = Ticks(1, kBatch);
        for (auto _ : state) {
            // Every iteration needs a fresh buffer of ids 401 to 640, since the batch can go in
            // front of it only once. Only the emit after ResumeTiming counts.
            state.PauseTiming();
            // Page 0 of a buffer of 240 ticks; PageUp asks for the 400 before them.
            CTickShowInfo snapshot = Ticks(kBatch + 1, kBatch + 240);
            emit source.quote_signal_tick(&snapshot, live);
            // With 200 ticks to a page, 240 ticks make pages 0 and 1. The first PageUp goes from
            // page 1 to page 0; the second finds nothing earlier and sends the request that fills
            // source.asked.
            handler.ShowLastPage();
            handler.PageUp();
            handler.PageUp();
            state.ResumeTiming();
            // This must follow the paging above, because asked holds the id of the latest request.
            // The batch has ids 1 to 400 and ends right before the snapshot's 401.
            emit source.Quote_signal_UnsubTick(&batch, source.asked);
        }
        // 400 + 240 = 640 rows show that the last batch was added and that rows did not pile up
        // over the iterations.
        if (handler.RowCount() != kBatch + 240)
            state.SkipWithError("the earlier ticks were not taken");
        state.SetItemsProcessed(state.iterations() * kBatch);
    }
}

void BM_Deque(benchmark::State& state)
{
    std::deque<Tick> buffer;
    if (state.range(0) == LiveTick) {
        for (const CTickShowInfo::Row& row : Ticks(1, kLimit).m_rows)
            buffer.push_back(TickOf(row));
        std::vector<CTickShowInfo> next;
        for (qint64 id = kLimit + 1; id <= kLimit + 1000; ++id)
            next.push_back(Ticks(id, id));
        std::size_t at = 0;
        for (auto _ : state) {
            // One tick leaves before one enters, so the deque stays at 1000. TickOf runs inside
            // the timed part, so the conversion to cells is part of the reference cost.
            for (const CTickShowInfo::Row& row : next[at].m_rows) {
                buffer.pop_front();
                buffer.push_back(TickOf(row));
            }
            at = (at + 1) % next.size();
            benchmark::DoNotOptimize(buffer.back());
        }
        state.SetItemsProcessed(state.iterations());
    } else {
        const CTickShowInfo batch = Ticks(1, kBatch);
        const CTickShowInfo shown = Ticks(kBatch + 1, kBatch + 240);
        for (auto _ : state) {
            state.PauseTiming();
            buffer.clear();
            for (const CTickShowInfo::Row& row : shown.m_rows)
                buffer.push_back(TickOf(row));
            state.ResumeTiming();
            // Walking backwards keeps the order: id 400 is pushed first and id 1 last, which
            // leaves 1 to 640 from front to back.
            for (auto row = batch.m_rows.rbegin(); row != batch.m_rows.rend(); ++row)
                buffer.push_front(TickOf(*row));
            benchmark::DoNotOptimize(buffer.front());
        }
        // Counting ticks rather than batches makes the printed rates ticks per second in both
        // cases.
        state.SetItemsProcessed(state.iterations() * kBatch);
    }
}

// Both benchmarks take the same arguments, so each case of the handler has a deque run to be
// paired with.
BENCHMARK(BM_Handler)->Arg(LiveTick)->Arg(EarlierBatch)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Deque)->Arg(LiveTick)->Arg(EarlierBatch)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    KestBench::UseOffscreenPlatform();
    QApplication app(argc, argv);
    return KestBench::RunRatio(
        argc, argv, "BM_Handler", "BM_Deque", [](const std::string& args, double subject, double reference) {
            const bool live = args == std::to_string(LiveTick);
            std::printf("%s: handler %.0f ticks/s, std::deque %.0f ticks/s, cost ratio %.2f\n",
                        live ? "one live tick at the five-page limit" : "400 earlier ticks put in front", subject,
                        reference, reference / subject);
        });
}
