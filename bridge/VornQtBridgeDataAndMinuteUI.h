#pragma once

#include "VornQtBridgeMinuteType.h"
#include "VornQtGDIRect.h"
#include "VornQtGDITextElement.h"
#include "VornQtQuoteDataCenter.h"
#include "vornqtbridgedataandminuteui_export.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QTimeZone>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>

class VornQtGDIPainter;
class VornQtUIComponentMinuteTrend;
class VornQtUIComponentMinuteTrendDataSource;

// Feeds one minute chart from the quote data center, for one instrument: live in one of
// the three sessions (pre-market, intraday, post-market), or one past trading day.
//
// A live bridge subscribes the instrument's static data, snapshots and minutes (and in
// the intraday session its daily statistics), writes every answer for the chart's
// instrument into its data source and hands that to the chart, fetches earlier trading
// days when the chart's multi-day view asks for them, and draws the day high and low into
// the pre- and post-market chart's head row. It is inert until Subscribe, ChangeMinuteInfo
// or ChangeMinuteType. A one-day bridge asks once, at construction, for the static data,
// then the day's statistics, then the day's minutes, each after the answer before it, and
// draws a head of its own (date, close, change, high, low, volume).
//
// The bridge owns its data source; the chart is only lent it. It releases exactly the
// subscriptions it made, once (a one-day bridge holds none), and may outlive the chart or
// be destroyed before it. Chart and data center are never deleted by it. GUI thread only.
class VORNQTBRIDGEDATAANDMINUTEUI_EXPORT VornQtBridgeDataAndMinuteUI : public QObject
{
    Q_OBJECT
public:
    // A live bridge. Without chart or data center, or with an empty market or instrument,
    // it has no data source and stays idle whatever is called.
    VornQtBridgeDataAndMinuteUI(VornQtUIComponentMinuteTrend* chart, VornQtQuoteDataCenter* dataCenter,
                                std::string market, std::string instrument, VornQtBridgeMinuteType type);
    // A one-day bridge for the trading day starting at `tradingDay` (seconds since 1970);
    // it starts its requests at once, or as soon as the data center is connected.
    VornQtBridgeDataAndMinuteUI(VornQtUIComponentMinuteTrend* chart, VornQtQuoteDataCenter* dataCenter,
                                std::string market, std::string instrument, unsigned long long tradingDay);
    ~VornQtBridgeDataAndMinuteUI() override;

    // The session's subscriptions for the stored instrument; nothing while that set is held
    // already. The previously held set, if another, is released first.
    void Subscribe();
    // Releases the set this bridge holds; a second call releases nothing.
    void Unsubscribe();
    // A new instrument in the same session (both texts non-empty).
    void ChangeInstrument(std::string market, std::string code);
    // A new instrument and session at once; nothing unless one of them differs.
    void ChangeMinuteInfo(std::string market, std::string code, VornQtBridgeMinuteType type);
    // Another live session. The one-day kind is only made by its constructor, so a live
    // bridge ignores it, and a one-day bridge changes neither its instrument nor its kind.
    void ChangeMinuteType(VornQtBridgeMinuteType type);
    VornQtBridgeMinuteType GetMinuteType() const;
    void ShowHead(double height);
    void HideHead();
    // Mainland indices ("SH" 000…, "SZ" 399…) have no average line.
    virtual bool IsIndex() const;
    void SetEnableDebugInfo(bool enable);
    // The zone of the instrument's market, in which the chart shows its times and the
    // one-day head its date; the owner sets it with the instrument (before ChangeInstrument
    // or ChangeMinuteInfo), since the bridge does not know markets. Unset, the machine's.
    void SetTimeZone(const QTimeZone& zone);
    // Milliseconds on a monotonic clock, for the pause after a failed fetch of earlier days;
    // steady time unless set (tests drive it).
    using Clock = std::function<qint64()>;
    void SetClock(Clock clock);

    // The look of the head items. Texts are drawn left-aligned and vertically centred.
    double headStartGap = 15;
    VornQtGDITextElementAppearance riseValueText;
    VornQtGDITextElementAppearance flatValueText;
    VornQtGDITextElementAppearance fallValueText;
    bool showHigh = true;
    VornQtGDITextElementAppearance highLabelText;
    double highValueGap = 5;
    double lowBlockGap = 15;
    bool showLow = true;
    VornQtGDITextElementAppearance lowLabelText;
    double lowValueGap = 5;
    // The one-day head.
    bool showClose = true;
    bool showChange = true;
    bool showVolume = true;
    VornQtGDITextElementAppearance volumeValueText;
    bool showDate = true;
    VornQtGDITextElementAppearance dateText;
    VornQtGDITextElementAppearance labelText;
    double itemGap = 15;
    double labelGap = 3;

protected:
    std::string market;
    std::string instrument;
    VornQtBridgeMinuteType minuteType = VornQtBridgeMinuteType_Intraday;
    unsigned long long tradingDay = 0; // the one-day kind's day
    QPointer<VornQtQuoteDataCenter> dataCenter;
    QPointer<VornQtUIComponentMinuteTrend> chart;
    std::unique_ptr<VornQtUIComponentMinuteTrendDataSource> dataSource;
    bool drawHigh = false;
    bool drawLow = false;
    bool debugInfo = false;

private Q_SLOTS:
    void _ReceiveSubscribeDyna(VornQtDataModuleQuoteResponseDyna* reply, VornQtQutoteDataCenterResponseInfo info);
    void _ReceiveUnsubscribeDyna(VornQtDataModuleQuoteResponseDyna* reply, VornQtQutoteDataCenterResponseInfo info);
    void _ReceiveIncrementalSubscribeMin(VornQtDataModuleQuoteResponseMin* reply,
                                         VornQtQutoteDataCenterResponseInfo info);
    void _ReceiveUnsubscribeMin(VornQtDataModuleQuoteResponseMin* reply, VornQtQutoteDataCenterResponseInfo info);
    void _ReceiveSubscribeStatistics(VornQtDataModuleQuoteResponseStatistics* reply,
                                     VornQtQutoteDataCenterResponseInfo info);
    void _ReceiveUnsubscribeStatistics(VornQtDataModuleQuoteResponseStatistics* reply,
                                       VornQtQutoteDataCenterResponseInfo info);
    void _ReceiveSubscribeStatic(VornQtDataModuleQuoteResponseStatic* reply, VornQtQutoteDataCenterResponseInfo info);
    void _ReceiveUnsubscribeStatic(VornQtDataModuleQuoteResponseStatic* reply,
                                   VornQtQutoteDataCenterResponseInfo info);
    void _ReceiveHistoryMin(VornQtQuoteDataCenterDataCacheHisMinInfo info, VornQtDataModuleQuoteResponseMin* reply);
    void _CustomizedAdditionalDraw(VornQtGDIPainter& painter, VornQtGDIRect rect);
    void _CustomizedAdditionalDrawOneDayHistoryMin(VornQtGDIPainter& painter, VornQtGDIRect rect);
    void _GetEarlierHisMin();

    void _ReceiveStatic(VornQtDataModuleQuoteResponseStatic* reply, VornQtQutoteDataCenterResponseInfo info);
    void _ReceiveOneDayHistoryStatistic(VornQtQuoteDataCenterDataCacheOneDayHisStatisticInfo info,
                                        VornQtDataModuleQuoteResponseStatistics* reply);
    void _GetOneDayHistoryStatisticTimeout(VornQtQuoteDataCenterDataCacheOneDayHisStatisticInfo info);
    void _GetOneDayHistoryStatisticFailed(VornQtQuoteDataCenterDataCacheOneDayHisStatisticInfo info,
                                          std::string error);
    void _ReceiveOneDayHistoryMin(VornQtQuoteDataCenterDataCacheOneDayHisMinInfo info,
                                  VornQtDataModuleQuoteResponseMin* reply);
    void _GetOneDayHistoryMinTimeout(VornQtQuoteDataCenterDataCacheOneDayHisMinInfo info);
    void _GetOneDayHistoryMinFailed(VornQtQuoteDataCenterDataCacheOneDayHisMinInfo info, std::string error);

private:
    // The subscriptions of one session for one instrument.
    struct SubscriptionSet
    {
        std::string market;
        std::string code;
        VornQtBridgeMinuteType type;
        bool operator==(const SubscriptionSet& other) const
        {
            return market == other.market && code == other.code && type == other.type;
        }
    };

    bool IsUsable() const;
    bool IsOneDay() const { return minuteType == VornQtBridgeMinuteType_OneDay; }
    // The reply context names the instrument the chart shows.
    bool IsChartInstrument(const std::string& replyMarket, const std::string& replyCode) const;
    void SendSet(const SubscriptionSet& set, bool subscribe);
    void ConnectLive();
    void ConnectOneDay();
    void SetHeadTextLooks();
    void _HandleMinuteInfo();
    // Hands the source to the chart; one that is no longer valid is redrawn as such.
    void HandToChart();
    // Earlier days are asked for afresh: a new instrument, session or trading day.
    void ForgetEarlierDays();
    // A later trading day began: earlier days and the minutes of days before it go.
    void StartNewDay(long long day);
    void RequestStaticOfDay();
    void EarlierDaysEnded(const VornQtQuoteDataCenterDataCacheHisMinInfo& info);
    const VornQtGDITextElementAppearance& ValueText(double value, double reference) const;

    std::optional<SubscriptionSet> heldSet;
    int heldSteps = 0; // how many of the set's subscriptions were made, in order
    // Earlier days: the day count of the last answer, whether one is on its way, and whether
    // the last answer showed that no more exist.
    int earlierDaysAnswered = 0;
    bool earlierDaysPending = false;
    bool earlierDaysExhausted = false;
    // After a failed fetch the next waits, 1 s doubling up to 60 s, per instrument and day.
    struct EarlierDaysRetry
    {
        qint64 delayMs = 0;
        qint64 notBeforeMs = 0;
    };
    using EarlierDaysKey = std::tuple<std::string, std::string, long long>;
    EarlierDaysKey CurrentEarlierDaysKey() const;
    std::map<EarlierDaysKey, EarlierDaysRetry> earlierDaysRetries;
    Clock clock;
    QMetaObject::Connection staticRetry;
};
