#pragma once

#include "VexaDataModuleQuoteDefine.h"
#include "VornQtQuoteDataCenter.h"

#include <QObject>
#include <QPointer>
#include <QTimeZone>

#include <memory>
#include <string>

class VornQtUIComponentKLineTrend;
class VornQtUIComponentKLineTrendDataSource;

// Feeds one K-line chart of the multi-chart component from the quote data center: the
// instrument's static data and daily statistics, the live bars of one period, one page of
// history at the start and the page before the oldest bar whenever the chart shows it.
//
// Live bars replace the held bars from the first one's time on; history pages add only bars
// older than the oldest held (day and longer periods compare trading days, shorter ones
// times), in time order whatever order the page lists them in.
//
// The feeder owns its data source and lends it to the chart. It releases exactly the
// subscriptions it made, once, at Unsubscribe or destruction, and may outlive the chart or the
// data center. GUI thread only.
class VornQtMultiMinKLineComponentKLineFeeder : public QObject
{
    Q_OBJECT
public:
    using PeriodType = Tavrel::DataModule::Quote::VexaDataModuleQuotePeriodType;

    // The history service asked for pages: unadjusted prices.
    static constexpr const char* kServiceType = "KLINE";
    // Bars in the first history page and in each earlier one (the service takes whole hundreds
    // up to 500).
    static constexpr long long kPageSize = 200;

    // Without chart or data center, or with an empty market or code, it stays idle.
    VornQtMultiMinKLineComponentKLineFeeder(VornQtUIComponentKLineTrend* chart, VornQtQuoteDataCenter* dataCenter,
                                            std::string market, std::string code, PeriodType period);
    ~VornQtMultiMinKLineComponentKLineFeeder() override;

    // Static data, statistics and the period's bars, then the newest history page; nothing
    // while subscribed.
    void Subscribe();
    // Gives back what Subscribe took; a second call gives back nothing.
    void Unsubscribe();
    bool IsSubscribed() const { return heldSteps > 0; }

    const VornQtUIComponentKLineTrendDataSource* GetDataSource() const { return dataSource.get(); }
    // The zone of the market, in which the chart shows its bar times; set before Subscribe.
    void SetTimeZone(const QTimeZone& zone);

private Q_SLOTS:
    void _ReceiveSubscribeStatic(VornQtDataModuleQuoteResponseStatic* reply, VornQtQutoteDataCenterResponseInfo info);
    void _ReceiveSubscribeStatistics(VornQtDataModuleQuoteResponseStatistics* reply,
                                     VornQtQutoteDataCenterResponseInfo info);
    void _ReceiveIncrementalSubscribeKLine(VornQtDataModuleQuoteResponseKLine* reply,
                                           VornQtQutoteDataCenterResponseInfo info);
    void _ReceiveHistoryKLine(VornQtQuoteDataCenterDataCacheHisKLineInfo info,
                              VornQtDataModuleQuoteResponseKLine* reply);
    void _GetEarlierHisKLine();

private:
    bool IsUsable() const;
    bool IsOwnAnswer(const VornQtQutoteDataCenterResponseInfo& info) const;
    // One subscription of the set, given (subscribe) or given back.
    void SendStep(int step, bool subscribe);
    void HandToChart();

    std::string market;
    std::string code;
    PeriodType period;
    QPointer<VornQtUIComponentKLineTrend> chart;
    QPointer<VornQtQuoteDataCenter> dataCenter;
    std::unique_ptr<VornQtUIComponentKLineTrendDataSource> dataSource;
    int heldSteps = 0; // how many of the set's subscriptions were made, in order
};
