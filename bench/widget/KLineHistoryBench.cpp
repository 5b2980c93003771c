// 20 history pages of 500 one-minute bars put in front of the K-line feeder's series, one page
// per reply as the data center delivers them, against building the same 10,000 bars once, in
// the same run. Both end with one redraw of the chart over the whole series. A page is built
// apart and spliced in front in one step, so the pages should cost little more than one
// build; the time ratio is printed at the end.
#include "CKlineRequest.h"
#include "CStepManager.h"
#include "RatioRun.h"
#include "VornQtUIComponentKLineTrend.h"
#include "VornQtUIComponentKLineTrendDataSource.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

namespace Replies = Tavrel::DataModuleQt;
using Item = VornQtUIComponentInstrumentKLineDataItem;

constexpr long long kNow = 1709884800; // 2024-03-08 16:00 in Hong Kong
constexpr int kPages = 20;
constexpr int kPageBars = 500;

Replies::VornQtDataModuleQuoteResponseKLineContent::Fields Bar(long long minutesBack)
{
    Replies::VornQtDataModuleQuoteResponseKLineContent::Fields fields;
    fields.Time = kNow - 60 * minutesBack;
    fields.TradingDay = fields.Time - fields.Time % 86400;
    fields.OpenPrice = 10 + 0.3 * ((minutesBack * 37) % 17) / 17.0;
    fields.ClosePrice = fields.OpenPrice + 0.01 * (minutesBack % 5 - 2);
    fields.HighestPrice = fields.OpenPrice + 0.05;
    fields.LowestPrice = fields.OpenPrice - 0.05;
    fields.Volume = 100 * (minutesBack % 13 + 1);
    fields.Amount = double(fields.Volume) * fields.ClosePrice;
    return fields;
}

VornQtQutoteDataCenterResponseInfo LiveInfo()
{
    VornQtQutoteDataCenterResponseInfo info;
    info.exchange = "HKSE";
    info.code = "0700";
    info.period = Tavrel::DataModule::Quote::Min1;
    return info;
}

// A feeder without a data center on a chart that is not shown: the replies are handed to its
// slots as the data center would.
class Setup
{
public:
    Setup()
    {
        PageConf minutes;
        minutes.pageType = 1;
        minutes.period = 1;
        CStepManager::GetInstance()->GoStep(minutes);
        chart.resize(1280, 600);
        feeder.SetChart(&chart, nullptr, nullptr);
        feeder.ChangeInstrument(instrument_key(QStringLiteral("HKSE"), QStringLiteral("0700")));
        live.AddContentItem(new Replies::VornQtDataModuleQuoteResponseKLineContent(Bar(0)));
        // Pages newest first, each before the one before it.
        for (int page = 0; page < kPages; ++page) {
            pages.push_back(std::make_unique<VornQtDataModuleQuoteResponseKLine>());
            for (int bar = 1; bar <= kPageBars; ++bar)
                pages.back()->AddContentItem(
                    new Replies::VornQtDataModuleQuoteResponseKLineContent(Bar(page * kPageBars + bar)));
        }
        info.market = "HKSE";
        info.instrument = "0700";
        info.period = Tavrel::DataModule::Quote::Min1;
        info.serviceType = "KLINE";
    }

    // The series back to the live bar alone.
    void Restart()
    {
        feeder.GetDataSource(RIGHTS_MODE_NONE)->kLineData.items.clear();
        feeder.ReceiveIncrementalSubscribeKline(&live, LiveInfo());
    }
    void Paint() { chart.render(&canvas); }

    VornQtUIComponentKLineTrend chart;
    CKlineRequest feeder;
    VornQtDataModuleQuoteResponseKLine live;
    std::vector<std::unique_ptr<VornQtDataModuleQuoteResponseKLine>> pages;
    VornQtQuoteDataCenterDataCacheHisKLineInfo info;
    QImage canvas{1280, 600, QImage::Format_ARGB32_Premultiplied};
};

Setup& World()
{
    static Setup* setup = new Setup;
    return *setup;
}

void BM_PagesPutInFront(benchmark::State& state)
{
    Setup& setup = World();
    for (auto _ : state) {
        state.PauseTiming();
        setup.Restart();
        state.ResumeTiming();
        for (const auto& page : setup.pages)
            setup.feeder.ReceiveHistoryKLine(setup.info, page.get());
        setup.Paint();
    }
    if (setup.feeder.GetDataSource(RIGHTS_MODE_NONE)->kLineData.items.size() != kPages * kPageBars + 1)
        state.SkipWithError("the pages did not all go in front");
    state.SetItemsProcessed(state.iterations() * kPages * kPageBars);
}
BENCHMARK(BM_PagesPutInFront)->Unit(benchmark::kMillisecond);

void BM_SameBarsBuiltOnce(benchmark::State& state)
{
    Setup& setup = World();
    VornQtUIComponentKLineTrendDataSource* source = setup.feeder.GetDataSource(RIGHTS_MODE_NONE);
    for (auto _ : state) {
        state.PauseTiming();
        setup.Restart();
        state.ResumeTiming();
        std::list<Item> bars;
        for (auto page = setup.pages.rbegin(); page != setup.pages.rend(); ++page) {
            const auto records = (*page)->GetResponseContentList();
            for (auto record = records.rbegin(); record != records.rend(); ++record) {
                const auto& bar = static_cast<const Replies::VornQtDataModuleQuoteResponseKLineContent&>(**record);
                Item item;
                item.tradingDay = bar.GetTradingDay();
                item.time = bar.GetTime();
                item.openPrice = bar.GetOpenPrice();
                item.highestPrice = bar.GetHighestPrice();
                item.lowestPrice = bar.GetLowestPrice();
                item.closePrice = bar.GetClosePrice();
                item.volume = bar.GetVolume();
                item.amount = bar.GetAmount();
                bars.push_back(std::move(item));
            }
        }
        std::list<Item>& held = source->kLineData.items;
        held.splice(held.begin(), bars);
        setup.chart.SetDataSource(source);
        setup.Paint();
    }
    if (source->kLineData.items.size() != kPages * kPageBars + 1)
        state.SkipWithError("the bars were not all built");
    state.SetItemsProcessed(state.iterations() * kPages * kPageBars);
}
BENCHMARK(BM_SameBarsBuiltOnce)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    KestBench::UseOffscreenPlatform();
    setenv("TZ", "Asia/Hong_Kong", 1);
    QApplication app(argc, argv);
    return KestBench::RunRatio(
        argc, argv, "BM_PagesPutInFront", "BM_SameBarsBuiltOnce",
        [](const std::string&, double subject, double reference) {
            std::printf("20 pages of 500 bars put in front / the same 10,000 bars built once = %.3f (target <= 2)\n",
                        reference / subject);
        });
}
