// A day of 390 minutes pushed one by one through the stock page's minute feeder into a
// chart that shows four earlier days, against one install of the same final source into
// the same chart, in the same run. The feeder installs its source once per event-loop
// turn, so the burst should cost little more than the one install; the time ratio is
// printed at the end.
#include "CMinRequest.h"
#include "CStepManager.h"
#include "RatioRun.h"
#include "VornQtUIComponentMinuteTrend.h"
#include "VornQtUIComponentMinuteTrendDataSource.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

namespace Replies = Tavrel::DataModuleQt;

constexpr long long kToday = 1709827200; // 2024-03-08 00:00 in Hong Kong
constexpr long long kDay = 86400;
constexpr int kDayMinutes = 390;
constexpr int kEarlierDays = 4;

Replies::VornQtDataModuleQuoteResponseMinContent::Fields Minute(long long day, int n, double base)
{
    Replies::VornQtDataModuleQuoteResponseMinContent::Fields fields;
    fields.TradingDay = day;
    fields.Time = day + 34200 + 60LL * n;
    fields.Price = base + 0.3 * ((n * 37) % 17) / 17.0;
    fields.Volume = 1000LL * (n + 1);
    fields.Amount = static_cast<double>(fields.Volume) * fields.Price;
    return fields;
}

VornQtQutoteDataCenterResponseInfo Info(int msgID)
{
    VornQtQutoteDataCenterResponseInfo info;
    info.msgID = msgID;
    info.exchange = "NASDAQ";
    info.code = "AAPL";
    return info;
}

// A chart of one 390-minute session and four earlier days, fed by a feeder without a data
// center: the answers are handed to its slots as the data center would.
class Setup
{
public:
    Setup()
    {
        PageConf minute;
        minute.pageType = 1;
        minute.period = 0;
        CStepManager::GetInstance()->GoStep(minute);
        chart.resize(1280, 600);
        feeder.SetChart(&chart);
        feeder.ChangeInstrument(instrument_key(QStringLiteral("NASDAQ"), QStringLiteral("AAPL")));

        Replies::VornQtDataModuleQuoteResponseStaticContentTradeTimeInfo::Fields periods;
        periods.DurationList = {930, 1600};
        Replies::VornQtDataModuleQuoteResponseStaticContent::Fields data;
        data.InstrumentID = "AAPL";
        data.InstrumentName = "苹果";
        data.TradeTime = Replies::VornQtDataModuleOwnedRecord<Replies::VornQtDataModuleQuoteResponseStaticContentTradeTimeInfo>(
            std::make_unique<Replies::VornQtDataModuleQuoteResponseStaticContentTradeTimeInfo>(periods));
        VornQtDataModuleQuoteResponseStatic staticReply;
        staticReply.AddContentItem(new Replies::VornQtDataModuleQuoteResponseStaticContent(data));
        feeder.ReceiveSubscribeStatic(&staticReply, Info(1038));

        Replies::VornQtDataModuleQuoteResponseStatisticsContent::Fields day;
        day.TradingDay = kToday;
        day.PreClosePrice = 10;
        VornQtDataModuleQuoteResponseStatistics statistics;
        statistics.AddContentItem(new Replies::VornQtDataModuleQuoteResponseStatisticsContent(day));
        feeder.ReceiveSubscribeStatistics(&statistics, Info(1034));

        Replies::VornQtDataModuleQuoteResponseDynaContent::Fields snapshot;
        snapshot.LastPrice = 10.1;
        snapshot.HighestPrice = 10.3;
        snapshot.LowestPrice = 9.9;
        VornQtDataModuleQuoteResponseDyna dyna;
        dyna.AddContentItem(new Replies::VornQtDataModuleQuoteResponseDynaContent(snapshot));
        feeder.ReceiveSubscribeDyna(&dyna, Info(1026));

        chart.SetMultiDayHistoryDayCount(kEarlierDays);
        VornQtDataModuleQuoteResponseMin history;
        for (int d = kEarlierDays; d >= 1; --d)
            for (int n = 0; n < kDayMinutes; ++n)
                history.AddContentItem(new Replies::VornQtDataModuleQuoteResponseMinContent(
                    Minute(kToday - d * kDay, n, 9.8 + 0.01 * d)));
        VornQtQuoteDataCenterDataCacheHisMinInfo info;
        info.market = "NASDAQ";
        info.instrument = "AAPL";
        feeder.ReceiveHistoryMin(info, &history);

        for (int n = 0; n < kDayMinutes; ++n) {
            pushes.push_back(std::make_unique<VornQtDataModuleQuoteResponseMin>());
            pushes.back()->AddContentItem(new Replies::VornQtDataModuleQuoteResponseMinContent(Minute(kToday, n, 10)));
        }
        PushDay();
        QApplication::processEvents();
        Paint();
    }

    // Every minute of the day as its own push; the first replaces the day held.
    void PushDay()
    {
        const VornQtQutoteDataCenterResponseInfo info = Info(1030);
        for (const auto& push : pushes)
            feeder.ReceiveSubscribeMin(push.get(), info);
    }
    // Paints the chart as its paint event does on screen.
    void Paint() { chart.render(&canvas); }

    VornQtUIComponentMinuteTrend chart{4};
    CMinRequest feeder;
    std::vector<std::unique_ptr<VornQtDataModuleQuoteResponseMin>> pushes;
    QImage canvas{1280, 600, QImage::Format_ARGB32_Premultiplied};
};

Setup& World()
{
    static Setup* setup = new Setup;
    return *setup;
}

void BM_MinutePushesThroughFeeder(benchmark::State& state)
{
    Setup& setup = World();
    for (auto _ : state) {
        setup.PushDay();
        QApplication::processEvents();
        setup.Paint();
    }
    state.SetItemsProcessed(state.iterations() * kDayMinutes);
}
BENCHMARK(BM_MinutePushesThroughFeeder)->Unit(benchmark::kMicrosecond);

void BM_OneInstallOfTheFinalSource(benchmark::State& state)
{
    Setup& setup = World();
    for (auto _ : state) {
        setup.chart.SetDataSource(setup.feeder.GetDataSource());
        QApplication::processEvents();
        setup.Paint();
    }
    state.SetItemsProcessed(state.iterations() * kDayMinutes);
}
BENCHMARK(BM_OneInstallOfTheFinalSource)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    KestBench::UseOffscreenPlatform();
    setenv("TZ", "Asia/Hong_Kong", 1);
    QApplication app(argc, argv);
    return KestBench::RunRatio(
        argc, argv, "BM_MinutePushesThroughFeeder", "BM_OneInstallOfTheFinalSource",
        [](const std::string&, double subject, double reference) {
            std::printf("390 minute pushes through the feeder / one install of the final source = %.3f "
                        "(target <= 1.5)\n",
                        reference / subject);
        });
}
