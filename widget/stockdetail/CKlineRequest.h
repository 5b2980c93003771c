#pragma once

#include "CRightsStrategy.h"
#include "CStepManager.h"
#include "QuoteCenterTypes.h"
#include "VornQtQuoteDataCenter.h"
#include "kestwidget_export.h"

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>

#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CKlineIndicateTabBar;
class CStockDetailHeadToolBar;
class VornQtUIComponentInstrumentKLineDataItem;
class VornQtUIComponentKLineTrend;
class VornQtUIComponentKLineTrendDataSource;

// Keeps the stock page's K-line chart supplied for every period but the minute chart: it
// subscribes the shown instrument's static data, statistics and bars of the period at the
// quote data center, keeps one data source per ex-rights mode and shows the current mode's,
// puts earlier history pages in front when the chart asks, requests the instrument's
// corporate actions once, marks their days on the daily bars, adjusts live daily bars for
// the backward mode, passes indicator choices on and draws the position cost.
//
// Every series (a period, instrument or mode started anew) asks for its newest history page
// at once, so that it shows history also before or without a live bar. History pages are
// taken only for the shown instrument, period and the current mode's service type, and only
// from the paging the series asked for; their bars that are not older than every bar held
// are left out. The feeder
// owns its sources; the chart is only lent one. Leaving the K-line chart keeps the
// subscriptions until the next instrument or step change, which releases exactly those
// made, once. GUI thread only.
class KESTWIDGET_EXPORT CKlineRequest : public QObject
{
    Q_OBJECT
public:
    using Item = VornQtUIComponentInstrumentKLineDataItem;

    // Bars asked for in the newest history page and in each earlier one.
    static constexpr long long kHistoryPageSize = 500;

    CKlineRequest();
    ~CKlineRequest() override;

    // The chart to feed and the tool bars it answers to; the host calls it once, before any
    // step change.
    void SetChart(VornQtUIComponentKLineTrend* chart, CKlineIndicateTabBar* indicators,
                  CStockDetailHeadToolBar* headToolBar);
    // A new page step: the old subscriptions go, and a K-line period of the stock page starts.
    void OnStepChange(const PageConf& step);

    // The source of an ex-rights mode.
    VornQtUIComponentKLineTrendDataSource* GetDataSource(ERightsMode mode) const;
    // The quote protocol's period being fed (0 before the first start).
    int GetPeriod() const { return m_period; }
    bool IsSubscribed() const { return m_subscribed; }

    // Puts the bars of `older` that are older than every bar held (all of them into an empty
    // list) in front of them, in time order, in one splice. Day and longer periods compare
    // trading days, shorter ones times. Returns the number of bars put in front.
    static int PrependOlder(std::list<Item>& bars, std::list<Item> older, int period);

public Q_SLOTS:
    void ReceiveIncrementalSubscribeKline(VornQtDataModuleQuoteResponseKLine* reply,
                                          VornQtQutoteDataCenterResponseInfo info);
    void ReceiveSubscribeStatistics(VornQtDataModuleQuoteResponseStatistics* reply,
                                    VornQtQutoteDataCenterResponseInfo info);
    void ReceiveSubscribeStatic(VornQtDataModuleQuoteResponseStatic* reply, VornQtQutoteDataCenterResponseInfo info);
    void ReceiveHistoryKLine(VornQtQuoteDataCenterDataCacheHisKLineInfo info, VornQtDataModuleQuoteResponseKLine* reply);
    void ChangeInstrument(instrument_key key);
    void GetEarlierHisKLine();
    void SltMainIndicateChange(int id);
    void SltSecondIndicateChange(int id);

private:
    void Subscribe();
    void Unsubscribe();
    void SendSubscriptions(bool subscribe);
    void ConnectSignals();
    void DisconnectSignals();
    void StopFeeding();
    void StartPeriod(int pagePeriod);
    // Starts the history of the current series with its newest page.
    void AskNewestHistory();
    void SendDividendRequest();
    void OnDividends(const instrument_key& requested, int code, const std::string& message);
    void OnRightsChanged();
    void OnPositionCost(double cost);
    void ResetPositionCost();
    // Brings a bar back over the shown instrument's corporate actions that went ex on or
    // before its trading day.
    void AdjustBackward(Item& bar) const;
    // Marks, among `taken` (oldest first) and the bar that followed them, the bar of each
    // event date from the oldest taken bar's day up to that bar: the bar of the event's day,
    // or the next one when nothing traded that day.
    void MarkEventDays(std::list<Item>::iterator taken, std::list<Item>::iterator after, std::list<Item>::iterator end);

    bool IsForShownInstrument(const std::string& market, const std::string& code) const;
    instrument_key ShownKey() const;
    VornQtUIComponentKLineTrendDataSource* CurrentSource() const;
    void Install();

    QPointer<VornQtQuoteDataCenter> m_dataCenter;
    QPointer<VornQtUIComponentKLineTrend> m_chart;
    QPointer<CKlineIndicateTabBar> m_indicators;
    QPointer<CStockDetailHeadToolBar> m_headToolBar;
    QString m_market;
    QString m_code;
    QString m_third;
    int m_period = 0;
    bool m_resetIndicators = false;
    bool m_subscribed = false;
    bool m_wantDividends = true;
    bool m_resetPositionCost = true;
    bool m_lifeConnected = false;
    // The data center's paging of the series shown (0 before its newest page was asked):
    // pages of any other, asked before a round trip of period, instrument or mode, are left out.
    unsigned long long m_historyGeneration = 0;
    std::map<int, std::shared_ptr<VornQtUIComponentKLineTrendDataSource>> m_sources;
    std::unique_ptr<Item> m_latestBar;
    bool m_hasLatestBar = false;
    QList<QMetaObject::Connection> m_subscriptionConnections;
};
