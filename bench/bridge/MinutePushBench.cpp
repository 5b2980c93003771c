// A minute push through the bridge into the chart's repaint, against a full repaint of the
// same chart (the source read again, the day derived again, everything drawn) in the same
// run. The chart shows a day of 240 minutes, or that day and four earlier ones; each push
// is the newest minute again, as the server sends it every few seconds. The time ratio is
// printed at the end.
#include "RatioRun.h"
#include "VornQtBridgeDataAndMinuteUI.h"
#include "VornQtQuoteDataCenter.h"
#include "VornQtUIComponentMinuteTrend.h"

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
constexpr int kDayMinutes = 240;

// Time of the n-th trading minute: 34200 seconds is 09:30, and from n = 120 on the 90-minute
// midday break is added. So 119 is 11:29, 120 is 13:00 and 239 is 14:59.
long long MinuteTime(long long day, int n)
{
    return day + 34200 + 60LL * (n < 120 ? n : n + 90);
}

Replies::VornQtDataModuleQuoteResponseMinContent::Fields Minute(long long day, int n, long long volume, double price)
{
    Replies::VornQtDataModuleQuoteResponseMinContent::Fields fields;
    fields.TradingDay = day;
    fields.Time = MinuteTime(day, n);
    fields.Price = price;
    fields.Volume = volume;
    fields.Amount = static_cast<double>(volume) * price;
    return fields;
}

// Builds count consecutive minutes from first on. The price depends on n alone, so every run draws
// the same line: 10 at n = 0, about 10.05 at n = 1, and always below 10.3.
std::unique_ptr<VornQtDataModuleQuoteResponseMin> Minutes(long long day, int first, int count)
{
    auto reply = std::make_unique<VornQtDataModuleQuoteResponseMin>();
    for (int n = first; n < first + count; ++n)
        reply->AddContentItem(new Replies::VornQtDataModuleQuoteResponseMinContent(
            Minute(day, n, 1000LL * (n + 1), 10 + 0.3 * ((n * 37) % 17) / 17.0)));
    return reply;
}

VornQtQutoteDataCenterResponseInfo Info(int msgID)
{
    VornQtQutoteDataCenterResponseInfo info;
    info.msgID = msgID;
    info.exchange = "HKSE";
    info.code = "00700";
    return info;
}

// A chart on screen fed by a bridge with a whole day, and `earlierDays` days before it.
class Setup
{
public:
    explicit Setup(int earlierDays)
        : center(VornQtQuoteDataCenterConfig{}), chart(4), bridge(&chart, &center, "HKSE", "00700",
                                                                 VornQtBridgeMinuteType_Intraday)
    {
        chart.resize(1280, 600);
        bridge.ChangeMinuteInfo("HKSE", "00700", VornQtBridgeMinuteType_Intraday);

        Replies::VornQtDataModuleQuoteResponseStaticContentTradeTimeInfo::Fields periods;
        // Start and end of the two sessions as HHMM numbers. They must agree with MinuteTime:
        // 09:30 to 11:30 and 13:00 to 15:00 are 120 minutes each, which makes kDayMinutes.
        periods.DurationList = {930, 1130, 1300, 1500};
        Replies::VornQtDataModuleQuoteResponseStaticContent::Fields data;
        data.InstrumentID = "00700";
        data.InstrumentName = "腾讯控股";
        data.TradeTime = Replies::VornQtDataModuleOwnedRecord<Replies::VornQtDataModuleQuoteResponseStaticContentTradeTimeInfo>(
            std::make_unique<Replies::VornQtDataModuleQuoteResponseStaticContentTradeTimeInfo>(periods));
        VornQtDataModuleQuoteResponseStatic staticReply;
        staticReply.AddContentItem(new Replies::VornQtDataModuleQuoteResponseStaticContent(data));
        emit center.Signal_Vorn_QuoteDataCenter_ReceiveSubscribeStatic(&staticReply, Info(1038));

        Replies::VornQtDataModuleQuoteResponseStatisticsContent::Fields day;
        day.TradingDay = kToday;
        // The day's prices start at this value and do not fall below it, while those of the
        // earlier days lie under it.
        day.PreClosePrice = 10;
        VornQtDataModuleQuoteResponseStatistics statistics;
        statistics.AddContentItem(new Replies::VornQtDataModuleQuoteResponseStatisticsContent(day));
        emit center.Signal_Vorn_QuoteDataCenter_ReceiveSubscribeStatistics(&statistics, Info(1034));

        if (earlierDays > 0) {
            chart.SetMultiDayHistoryDayCount(static_cast<unsigned>(earlierDays));
            auto history = std::make_unique<VornQtDataModuleQuoteResponseMin>();
            // Oldest day first, so the times rise through the reply. With 4 earlier days these are
            // 4 to 7 March 2024, 960 minutes in all, each day at a flat price from 9.84 down to
            // 9.81.
            for (int d = earlierDays; d >= 1; --d)
                for (int n = 0; n < kDayMinutes; ++n)
                    history->AddContentItem(new Replies::VornQtDataModuleQuoteResponseMinContent(
                        Minute(kToday - d * kDay, n, 1000LL * (n + 1), 9.8 + 0.01 * d)));
            VornQtQuoteDataCenterDataCacheHisMinInfo info;
            info.market = "HKSE";
            info.instrument = "00700";
            emit center.Signal_Vorn_QuoteDataCenter_ReceiveHistoryMin(info, history.get());
        }
        // The reply is a temporary that is destroyed when this statement ends, so a receiver has
        // to finish with the pointer during the emit.
        emit center.Signal_Vorn_QuoteDataCenter_ReceiveIncrementalSubscribeMin(Minutes(kToday, 0, kDayMinutes).get(),
                                                                               Info(1030));
        // The minute at 14:59 again, with the same volume and price as in the whole day above.
        // Repeating it does not change the values, so later iterations work on the same data as
        // the first.
        push = Minutes(kToday, kDayMinutes - 1, 1);
        // Draws once here, so that the cost of the first paint stays outside the timed loops.
        Paint();
    }

    // Paints the chart as its paint event does on screen.
    void Paint() { chart.render(&canvas); }

    // Members are built in this order and destroyed in reverse. The bridge gets pointers to the
    // chart and the center, so it must stay declared after both.
    VornQtQuoteDataCenter center;
    VornQtUIComponentMinuteTrend chart;
    VornQtBridgeDataAndMinuteUI bridge;
    std::unique_ptr<VornQtDataModuleQuoteResponseMin> push;
    // Same size as the chart is given in the constructor, so a render covers the whole image.
    QImage canvas{1280, 600, QImage::Format_ARGB32_Premultiplied};
};

void BM_MinutePushRepaint(benchmark::State& state)
{
    // Built before the loop, so loading the day and its history is not timed.
    Setup setup(static_cast<int>(state.range(0)));
    const VornQtQutoteDataCenterResponseInfo info = Info(1030);
    for (auto _ : state) {
        emit setup.center.Signal_Vorn_QuoteDataCenter_ReceiveIncrementalSubscribeMin(setup.push.get(), info);
        setup.Paint();
    }
    state.SetItemsProcessed(state.iterations());
}
// 0 and 4 are the numbers of earlier days. BM_FullRepaint takes the same arguments, so each push
// result has a full repaint to be compared with.
BENCHMARK(BM_MinutePushRepaint)->Arg(0)->Arg(4)->Unit(benchmark::kMicrosecond);

void BM_FullRepaint(benchmark::State& state)
{
    Setup setup(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // Takes the place of the push in the other benchmark; setup and painting are the same, so
        // the difference lies in this call.
        setup.chart.UpdateUI(true);
        setup.Paint();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FullRepaint)->Arg(0)->Arg(4)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    KestBench::UseOffscreenPlatform();
    // kToday is midnight in Hong Kong. In another zone, a conversion to local time would move the
    // sessions: under UTC the first minute would read 01:30 instead of 09:30.
    setenv("TZ", "Asia/Hong_Kong", 1);
    QApplication app(argc, argv);
    return KestBench::RunRatio(
        argc, argv, "BM_MinutePushRepaint", "BM_FullRepaint",
        [](const std::string& args, double subject, double reference) {
            // This quotient is push time over full repaint time when both numbers are rates: at
            // 500 pushes and 100 full repaints per second it gives 0.2.
            std::printf("earlier days %s: push through the bridge and repaint / full repaint = %.3f (target <= 1.2)\n",
                        args.c_str(), reference / subject);
        });
}
