#pragma once

#include "CStepManager.h"
#include "QuoteCenterTypes.h"
#include "VornQtQuoteDataCenter.h"
#include "kestwidget_export.h"

#include <QElapsedTimer>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class VornQtUIComponentMinuteTrend;
class VornQtUIComponentMinuteTrendDataSource;

// Keeps the stock page's intraday minute chart supplied: while the page shows the minute
// chart it subscribes the shown instrument's static data, daily statistics, snapshot and
// minutes at the quote data center, copies the answers into a data source of its own and
// hands that to the chart. It also answers the chart's wish for earlier trading days and
// draws the user's position cost.
//
// A later trading day, told by the statistics or by the minutes, starts a new day of minutes;
// each snapshot brings the current minute up to date between the minute's own pushes.
// The source is installed at most once per event-loop turn, however many answers arrived
// in it. The feeder owns the source; the chart is only lent it and may go first. Leaving the
// minute chart keeps the subscriptions until the next instrument or step change, which
// releases exactly those made, once. GUI thread only.
class KESTWIDGET_EXPORT CMinRequest : public QObject
{
    Q_OBJECT
public:
    CMinRequest();
    ~CMinRequest() override;

    // The chart to feed; the host calls it once, before any step change.
    void SetChart(VornQtUIComponentMinuteTrend* chart);
    // A new page step: the old subscriptions go, and the minute chart of the stock page
    // starts feeding.
    void OnStepChange(const PageConf& step);

    VornQtUIComponentMinuteTrendDataSource* GetDataSource() const;
    bool IsSubscribed() const { return m_subscribed; }

public Q_SLOTS:
    void ReceiveSubscribeDyna(VornQtDataModuleQuoteResponseDyna* reply, VornQtQutoteDataCenterResponseInfo info);
    void ReceiveSubscribeMin(VornQtDataModuleQuoteResponseMin* reply, VornQtQutoteDataCenterResponseInfo info);
    void ReceiveSubscribeStatistics(VornQtDataModuleQuoteResponseStatistics* reply,
                                    VornQtQutoteDataCenterResponseInfo info);
    void ReceiveSubscribeStatic(VornQtDataModuleQuoteResponseStatic* reply, VornQtQutoteDataCenterResponseInfo info);
    void ReceiveHistoryMin(VornQtQuoteDataCenterDataCacheHisMinInfo info, VornQtDataModuleQuoteResponseMin* reply);
    void GetEarlierHisMin();
    void ChangeInstrument(instrument_key key);

private:
    void Subscribe();
    void Unsubscribe();
    // The four subscriptions of the stored instrument, made or released in one order.
    void SendSubscriptions(bool subscribe);
    void ConnectSignals();
    void DisconnectSignals();
    void StartFeeding();
    void StopFeeding();
    void OnMarketEnumChanged(EInstrumentType type);
    void OnPositionCost(double cost);

    // The chart shows the stored instrument; its earlier days are asked for afresh.
    void PointChartAtInstrument();
    void ForgetEarlierDays();
    // Yesterday's minutes and the days before it go; the earlier days are asked for again.
    void StartNewDay(long long day);
    void ApplyAverageSwitch();
    bool IsMinuteChartStep(const PageConf& step) const;
    // The reply is for the shown instrument and there is somewhere to write it.
    bool IsForShownInstrument(const std::string& market, const std::string& code) const;
    // Installs the source on the chart once the current event-loop turn is done.
    void ScheduleInstall();
    void Install();
    void EarlierDaysFailed(const VornQtQuoteDataCenterDataCacheHisMinInfo& info);

    QPointer<VornQtQuoteDataCenter> m_dataCenter;
    QPointer<VornQtUIComponentMinuteTrend> m_chart;
    std::unique_ptr<VornQtUIComponentMinuteTrendDataSource> m_dataSource;
    QString m_market;
    QString m_code;
    QString m_third;
    EInstrumentType m_kind = INSTRUMENT_US;
    bool m_subscribed = false;
    bool m_resetPositionCost = true;
    bool m_lifeConnected = false;
    bool m_installQueued = false;
    QList<QMetaObject::Connection> m_subscriptionConnections;

    // Earlier days: the day count of the last answer, one on its way, the last answer ended
    // the asking, and the pause after a failed fetch.
    int m_earlierDaysAnswered = 0;
    bool m_earlierDaysPending = false;
    bool m_earlierDaysDone = false;
    QElapsedTimer m_earlierDaysFailedAt;
};
