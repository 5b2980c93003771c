/*
 * Copies quote answers into one data source and lends that to the minute chart. ChangeInstrument
 * and OnStepChange share a path: stop the old feed, then, on a minute chart step, point the chart
 * at the stored instrument and start again. Answers are matched against the shown instrument
 * before they are written, and drawing goes through a queued Install. Earlier days run in a loop
 * of their own between GetEarlierHisMin and ReceiveHistoryMin, with state that ForgetEarlierDays
 * resets when the instrument or the day changes.
 */
#include "CMinRequest.h"

#include "CBasePositionCostObserver.h"
#include "CGlobalVar.h"
#include "CMarketTime.h"
#include "CPositionCostCenter.h"
#include "CQuoteCenterAPI.h"
#include "VexaDataModuleShareMsgID.h"
#include "VornQtBridgeQuoteRecords.h"
#include "VornQtUIComponentMinuteTrend.h"
#include "VornQtUIComponentMinuteTrendDataSource.h"
#include "WidgetLog.h"

#include <QtDebug>

#include <climits>

using namespace VornQtBridgeQuoteRecords;

namespace {

namespace Quote = Tavrel::DataModule::Quote;
namespace Share = Tavrel::DataModule::Share;
namespace Replies = Tavrel::DataModuleQt;

// Because the chart repeats its wish after redraws, a failing fetch would otherwise be sent again
// at once; GetEarlierHisMin ignores wishes within this pause.
constexpr qint64 kEarlierDaysRetryPauseMs = 5000;

// Tells the pushes of the sessions before and after regular trading, which must not be mixed into
// the regular snapshot and minutes.
bool IsPrePostMarket(int msgID)
{
    return msgID == Share::Msg_Quotation_RspDynaPre || msgID == Share::Msg_Quotation_RspDynaPost
        || msgID == Share::Msg_Quotation_RspMinPre || msgID == Share::Msg_Quotation_RspMinPost;
}

// The three mainland indices whose average price means nothing.
bool IsMainlandIndex(const QString& market, const QString& code)
{
    // Code and market are joined, so "000001" in "sh" matches and "000001" in "SZ" does not. The
    // other two codes match whatever the market is.
    return QStringLiteral("%1.%2").arg(code, market).compare(QLatin1String("000001.SH"), Qt::CaseInsensitive) == 0
        || code.compare(QLatin1String("399001"), Qt::CaseInsensitive) == 0
        || code.compare(QLatin1String("399006"), Qt::CaseInsensitive) == 0;
}

} // namespace

CMinRequest::CMinRequest()
    : m_dataCenter(GetQuoteAPI()->GetQuoteDataCenter())
    , m_dataSource(std::make_unique<VornQtUIComponentMinuteTrendDataSource>())
{
    CGlobalVar* selection = CGlobalVar::GetInstance();
    // A feeder made while an instrument is shown feeds it from the next step on.
    m_market = selection->GetInstrument().exchange;
    m_code = selection->GetInstrument().code;
    m_third = selection->GetInstrument().name;
    connect(selection, &CGlobalVar::Singnal_ChangeInstrument, this, &CMinRequest::ChangeInstrument);
    connect(selection, &CGlobalVar::Signal_ChangeMarketEnum, this, &CMinRequest::OnMarketEnumChanged);
    if (CBasePositionCostObserver* observer = CPositionCostCenter::GetInstance()->GetPositionCostObserver())
        connect(observer, &CBasePositionCostObserver::SigUpdatePositionCost, this, &CMinRequest::OnPositionCost);
}

CMinRequest::~CMinRequest()
{
    // Released here while m_market and m_code still name the subscribed instrument; nothing else
    // would release them once the feeder is gone.
    StopFeeding();
    // The chart may outlive the feeder; it must not read the source afterwards.
    if (m_chart && m_chart->GetDataSource() == m_dataSource.get()) {
        m_chart->SetDataSource(nullptr);
        m_chart->UpdateUI(true);
    }
}

void CMinRequest::SetChart(VornQtUIComponentMinuteTrend* chart)
{
    m_chart = chart;
    ApplyAverageSwitch();
}

VornQtUIComponentMinuteTrendDataSource* CMinRequest::GetDataSource() const
{
    return m_dataSource.get();
}

// --- Feeding -------------------------------------------------------------------------

bool CMinRequest::IsMinuteChartStep(const PageConf& step) const
{
    return step.pageType == 1 && step.period == 0;
}

void CMinRequest::ChangeInstrument(instrument_key key)
{
    // The stored cost belongs to the previous instrument. The flag waits for the next
    // StartFeeding, which may come much later if the page is not on the minute chart now.
    m_resetPositionCost = true;
    // Must come before the new key is stored: the unsubscribe calls read m_market and m_code, and
    // with the new values they would release the wrong instrument.
    StopFeeding();
    m_market = key.exchange;
    m_code = key.code;
    m_third = key.name;
    ApplyAverageSwitch();
    if (IsMinuteChartStep(CStepManager::GetInstance()->GetCurStep())) {
        PointChartAtInstrument();
        StartFeeding();
    }
}

void CMinRequest::OnStepChange(const PageConf& step)
{
    StopFeeding();
    if (IsMinuteChartStep(step)) {
        PointChartAtInstrument();
        StartFeeding();
    }
}

void CMinRequest::PointChartAtInstrument()
{
    if (!m_chart)
        return;
    const std::string market = m_market.toStdString();
    const std::string code = m_code.toStdString();
    // A step change back to the same instrument keeps the trading day and the earlier-days state;
    // only a different market or code clears them. The comparison needs the chart's old
    // instrument, so it comes before the chart is switched.
    if (m_chart->GetCurrentInstrumentMarket() != market || m_chart->GetCurrentInstrumentCode() != code) {
        ForgetEarlierDays();
        // A day of another instrument (another market's calendar) says nothing of a new day of this one.
        m_dataSource->dynamicData.tradingDay = 0;
    }
    m_chart->ChangeInstrument(market, code);
}

void CMinRequest::ForgetEarlierDays()
{
    // With count, flags and failure clock cleared, the next wish of the chart is sent at once,
    // without waiting out a pause left by an earlier failure.
    m_earlierDaysAnswered = 0;
    m_earlierDaysPending = false;
    m_earlierDaysDone = false;
    m_earlierDaysFailedAt.invalidate();
}

void CMinRequest::StartNewDay(long long day)
{
    // The days before the new day now include the one just ended, so the earlier-days loop has to
    // start over even if it was already done.
    StartTradingDay(m_dataSource->minuteData, day);
    ForgetEarlierDays();
    ScheduleInstall();
}

void CMinRequest::StartFeeding()
{
    m_dataSource->staticData.timeZone = CMarketTime::TimeZone(CMarketTime::ZoneOf(m_market));
    // Set at construction and by ChangeInstrument, so a mere step change keeps the known cost.
    if (m_resetPositionCost) {
        m_resetPositionCost = false;
        // Cleared before RequestData, so that a cost delivered during that call is not wiped
        // again.
        m_dataSource->hasPositionCost = false;
        m_dataSource->positionCost = 0;
        if (CBasePositionCostObserver* observer = CPositionCostCenter::GetInstance()->GetPositionCostObserver())
            observer->RequestData();
    }
    // Connected before subscribing, so that an answer arriving during Subscribe already finds its
    // slot.
    ConnectSignals();
    Subscribe();
    m_subscribed = true;
}

void CMinRequest::StopFeeding()
{
    // Makes repeated stops harmless: a step change, an instrument change and the destructor can
    // follow each other, and only the first releases. StartFeeding has no such check, so its
    // callers stop first.
    if (!m_subscribed)
        return;
    Unsubscribe();
    DisconnectSignals();
    m_subscribed = false;
}

void CMinRequest::Subscribe()
{
    SendSubscriptions(true);
}

void CMinRequest::Unsubscribe()
{
    SendSubscriptions(false);
}

void CMinRequest::SendSubscriptions(bool subscribe)
{
    // The guarded pointer turns null when the data center is destroyed, so a late stop makes no
    // call into it.
    if (!m_dataCenter)
        return;
    VornQtQuoteDataCenter& center = *m_dataCenter;
    const std::string market = m_market.toStdString();
    const std::string code = m_code.toStdString();
    const auto frequency = Quote::FreqDefault;
    // Each release repeats the arguments of its subscription, down to the frequency and the three
    // LLONG_MIN values. Change both branches together.
    if (subscribe) {
        center.SubscribeStatic(market, code);
        center.SubscribeStatistics(market, code);
        center.SubscribeDyna(market, code, Quote::DynaReqRegular, frequency);
        center.SubscribeMin(market, code, Quote::MinReqRegular, LLONG_MIN, LLONG_MIN, LLONG_MIN, frequency);
    } else {
        center.UnsubscribeStatic(market, code);
        center.UnsubscribeStatistics(market, code);
        center.UnsubscribeDyna(market, code, Quote::DynaReqRegular, frequency);
        center.UnsubscribeMin(market, code, Quote::MinReqRegular, LLONG_MIN, LLONG_MIN, LLONG_MIN, frequency);
    }
}

void CMinRequest::ConnectSignals()
{
    if (!m_dataCenter)
        return;
    VornQtQuoteDataCenter* center = m_dataCenter.data();
    // The handles are kept so that DisconnectSignals can remove exactly these four. Assigning
    // replaces the list, so the previous connections must be gone by now; otherwise their handles
    // are lost and each slot runs twice per answer.
    m_subscriptionConnections = {
        connect(center, &VornQtQuoteDataCenter::Signal_Vorn_QuoteDataCenter_ReceiveSubscribeStatic, this,
                &CMinRequest::ReceiveSubscribeStatic),
        connect(center, &VornQtQuoteDataCenter::Signal_Vorn_QuoteDataCenter_ReceiveSubscribeStatistics, this,
                &CMinRequest::ReceiveSubscribeStatistics),
        connect(center, &VornQtQuoteDataCenter::Signal_Vorn_QuoteDataCenter_ReceiveSubscribeDyna, this,
                &CMinRequest::ReceiveSubscribeDyna),
        connect(center, &VornQtQuoteDataCenter::Signal_Vorn_QuoteDataCenter_ReceiveIncrementalSubscribeMin, this,
                &CMinRequest::ReceiveSubscribeMin),
    };
    // Everything below is connected at the first start only and stays until one end is destroyed;
    // connecting again at each start would multiply the answers. The chart's wish is among them,
    // so SetChart has to come before the first start.
    if (m_lifeConnected)
        return;
    m_lifeConnected = true;
    // Connections by signature text are checked at run time, not by the compiler: a changed
    // parameter type in a signal or slot shows up only as the warning below.
    if (!connect(center,
                 SIGNAL(Signal_Vorn_QuoteDataCenter_ReceiveHistoryMin(VornQtQuoteDataCenterDataCacheHisMinInfo,
                                                                      VornQtDataModuleQuoteResponseMin*)),
                 this, SLOT(ReceiveHistoryMin(VornQtQuoteDataCenterDataCacheHisMinInfo, VornQtDataModuleQuoteResponseMin*))))
        qWarning("CMinRequest: cannot connect the earlier-days answer");
    if (m_chart
        && !connect(m_chart.data(), SIGNAL(Signal_Vorn_UIComponent_MinuteTrend_GetEarlierHisMin()), this,
                    SLOT(GetEarlierHisMin())))
        qWarning("CMinRequest: cannot connect the chart's wish for earlier days");
    // A failed fetch ends the wait, so that the chart may ask again after a pause.
    connect(center, &VornQtQuoteDataCenter::Signal_Vorn_QuoteDataCenter_GetHistoryMinTimeout, this,
            [this](const VornQtQuoteDataCenterDataCacheHisMinInfo& info) { EarlierDaysFailed(info); });
    connect(center, &VornQtQuoteDataCenter::Signal_Vorn_QuoteDataCenter_GetHistoryMinFailed, this,
            [this](const VornQtQuoteDataCenterDataCacheHisMinInfo& info, const std::string&) {
                EarlierDaysFailed(info);
            });
}

void CMinRequest::DisconnectSignals()
{
    // Only the subscription answers are cut off. The earlier-days connections stay, so such an
    // answer can still arrive after a stop, and ReceiveHistoryMin checks the instrument for
    // itself.
    for (const QMetaObject::Connection& connection : qAsConst(m_subscriptionConnections))
        disconnect(connection);
    m_subscriptionConnections.clear();
}

void CMinRequest::OnMarketEnumChanged(EInstrumentType type)
{
    // The kind arrives by another signal than the instrument. Both handlers apply the switch, so
    // the result is right whichever comes last.
    m_kind = type;
    ApplyAverageSwitch();
}

void CMinRequest::ApplyAverageSwitch()
{
    if (!m_chart)
        return;
    // Both conditions must hold: code "399001" hides the average for every kind, and a futures
    // instrument hides it for every code.
    const bool show = !IsMainlandIndex(m_market, m_code) && m_kind != INSTRUMENT_UNUSED
        && m_kind != INSTRUMENT_SECTOR && m_kind != INSTRUMENT_FUTURES;
    m_chart->appearance.infoArea.showAverageLine = show;
    m_chart->appearance.crossLine.showAverageMarker = show;
}

// --- Answers -------------------------------------------------------------------------

bool CMinRequest::IsForShownInstrument(const std::string& market, const std::string& code) const
{
    // The key's third part is a display name that replies never carry, so it is not compared.
    return m_chart && m_dataSource && m_chart->GetCurrentInstrumentMarket() == market
        && m_chart->GetCurrentInstrumentCode() == code && QString::fromStdString(market) == m_market
        && QString::fromStdString(code) == m_code;
}

void CMinRequest::ReceiveSubscribeStatic(VornQtDataModuleQuoteResponseStatic* reply,
                                         VornQtQutoteDataCenterResponseInfo info)
{
    // Both the chart's instrument and the stored one must match. If the instrument changes while
    // another step is shown, the chart still holds the old one, so answers for either are dropped
    // until the chart is pointed at the new one.
    if (!reply || !IsForShownInstrument(info.exchange, info.code))
        return;
    if (const auto* record = FirstRecordOf<Replies::VornQtDataModuleQuoteResponseStaticContent>(*reply))
        WriteStatic(m_dataSource->staticData, *record, VornQtBridgeMinuteType_Intraday);
}

void CMinRequest::ReceiveSubscribeStatistics(VornQtDataModuleQuoteResponseStatistics* reply,
                                             VornQtQutoteDataCenterResponseInfo info)
{
    if (!reply || !IsForShownInstrument(info.exchange, info.code))
        return;
    const auto* record = FirstRecordOf<Replies::VornQtDataModuleQuoteResponseStatisticsContent>(*reply);
    if (!record)
        return;
    VornQtUIComponentInstrumentStaticData& data = m_dataSource->staticData;
    data.preClosePrice = record->GetPreClosePrice();
    data.upperLimitPrice = record->GetUpperLimitPrice();
    data.lowerLimitPrice = record->GetLowerLimitPrice();
    data.preSettlementPrice = record->GetPreSettlementPrice();
    m_dataSource->dynamicData.openPrice = record->GetOpenPrice();
    // Read before it is overwritten, as the comparison below needs the old day.
    const long long previousDay = m_dataSource->dynamicData.tradingDay;
    m_dataSource->dynamicData.tradingDay = record->GetTradingDay();
    // With 7 stored, 8 starts a new day, while 7 again or 6 does not. A stored 0 means that no day
    // of this instrument is known yet, so its first statistics never count as a change of day.
    if (previousDay != 0 && record->GetTradingDay() > previousDay)
        StartNewDay(record->GetTradingDay());
}

void CMinRequest::ReceiveSubscribeDyna(VornQtDataModuleQuoteResponseDyna* reply,
                                       VornQtQutoteDataCenterResponseInfo info)
{
    // Only the regular snapshot message gets through; any other message id is dropped, even for
    // the shown instrument.
    if (!reply || IsPrePostMarket(info.msgID) || info.msgID != Share::Msg_Quotation_RspDyna
        || !IsForShownInstrument(info.exchange, info.code))
        return;
    if (const auto* record = FirstRecordOf<Replies::VornQtDataModuleQuoteResponseDynaContent>(*reply)) {
        VornQtUIComponentInstrumentDynamicData& dynamic = m_dataSource->dynamicData;
        dynamic.latestPrice = record->GetLastPrice();
        dynamic.highestPrice = record->GetHighestPrice();
        dynamic.lowestPrice = record->GetLowestPrice();
        dynamic.averagePrice = record->GetAveragePrice();
        dynamic.turnoverRate = record->GetTurnoverRate();
        dynamic.volume = record->GetVolume();
        dynamic.amount = WholeAmount(record->GetAmount());
        // The snapshot handler does not set the trading day itself: it comes from the statistics
        // and is 0 for a newly chosen instrument until they arrive.
        FoldIntoCurrentMinute(m_dataSource->minuteData, dynamic.tradingDay, *record);
    }
    ScheduleInstall();
}

void CMinRequest::ReceiveSubscribeMin(VornQtDataModuleQuoteResponseMin* reply, VornQtQutoteDataCenterResponseInfo info)
{
    if (!reply || IsPrePostMarket(info.msgID) || !IsForShownInstrument(info.exchange, info.code))
        return;
    // A true result resets the earlier-days loop, as StartNewDay does when the statistics tell of
    // the new day.
    if (MergeMinutes(m_dataSource->minuteData, RecordsOf<MinContent>(*reply)))
        ForgetEarlierDays();
    ScheduleInstall();
}

// --- Earlier days --------------------------------------------------------------------

void CMinRequest::GetEarlierHisMin()
{
    // The chart asks after every redraw while it lacks days; one fetch at a time.
    if (!m_dataCenter || m_market.isEmpty() || m_code.isEmpty() || m_earlierDaysPending || m_earlierDaysDone)
        return;
    // The clock is valid only after a failure. A wish 3000 ms after it is ignored, one 6000 ms
    // after it is sent.
    if (m_earlierDaysFailedAt.isValid() && !m_earlierDaysFailedAt.hasExpired(kEarlierDaysRetryPauseMs))
        return;
    // Set before the call, so that an answer or failure reported during the call can clear it and
    // is not overwritten afterwards.
    m_earlierDaysPending = true;
    m_dataCenter->GetEarlierHistoryMin(m_market.toStdString(), m_code.toStdString(), VornQtQuoteTypeHistory);
}

void CMinRequest::EarlierDaysFailed(const VornQtQuoteDataCenterDataCacheHisMinInfo& info)
{
    // A late failure for a previous instrument must not end the wait for the current one or start
    // its pause.
    if (info.quoteType != VornQtQuoteTypeHistory || QString::fromStdString(info.market) != m_market
        || QString::fromStdString(info.instrument) != m_code)
        return;
    m_earlierDaysPending = false;
    m_earlierDaysFailedAt.start();
}

void CMinRequest::ReceiveHistoryMin(VornQtQuoteDataCenterDataCacheHisMinInfo info,
                                    VornQtDataModuleQuoteResponseMin* reply)
{
    if (!reply || info.quoteType != VornQtQuoteTypeHistory || !IsForShownInstrument(info.market, info.instrument))
        return;
    // Pending and the failure clock are cleared before the next request below; GetEarlierHisMin
    // would return at once with either still in force.
    m_earlierDaysPending = false;
    m_earlierDaysFailedAt.invalidate();
    const std::vector<const MinContent*> records = RecordsOf<MinContent>(*reply);
    // Each answer holds every earlier day loaded so far: ask for one more while the days
    // grow and the chart can show more; take them once they reach the most or stop growing.
    const int days = TradingDayCount(records);
    // The chart cannot be null here, because IsForShownInstrument has already refused answers
    // without one.
    const int most = m_chart->GetMaxHistoryDayCount();
    // Suppose most is 5 and the answers hold 1, 2, 3 and 3 days. The first three grow, so each
    // asks again; the fourth does not, and its 3 days are taken. An answer with 5 days is taken at
    // once, and an empty first answer ends the loop too, since 0 is not above 0.
    if (days < most && days > m_earlierDaysAnswered) {
        m_earlierDaysAnswered = days;
        GetEarlierHisMin();
        return;
    }
    m_earlierDaysAnswered = days;
    // Blocks further wishes until ForgetEarlierDays runs, even if the chart still lacks days
    // because the service has no more.
    m_earlierDaysDone = true;
    // More days than the chart shows: the newest of them.
    auto& history = m_dataSource->minuteData.historyItems;
    // The answer repeats the days of the previous ones, so the list is rebuilt instead of
    // extended.
    history.clear();
    for (auto it = FirstOfNewestDays(records, most); it != records.end(); ++it)
        history.push_back(MinuteItemOf(*it));
    // On a single-day chart the days just wait in the source and bring no redraw of their own.
    if (m_chart->IsMultiDay())
        ScheduleInstall();
}

// --- Position cost -------------------------------------------------------------------

void CMinRequest::OnPositionCost(double cost)
{
    const PageConf& step = CStepManager::GetInstance()->GetCurStep();
    // Of page type 1 only period 0 takes the cost; other page types are let through, so it is
    // already stored when the minute chart comes back.
    if ((step.pageType == 1 && step.period != 0) || !m_dataSource)
        return;
    qCDebug(lcKestStockDetail).noquote() << "MinRequest positionCost:" << cost;
    // The flag, not the value, tells whether a cost is known, so 0 needs no special meaning.
    m_dataSource->hasPositionCost = true;
    m_dataSource->positionCost = cost;
    ScheduleInstall();
}

// --- Installing ----------------------------------------------------------------------

void CMinRequest::ScheduleInstall()
{
    if (m_installQueued)
        return;
    m_installQueued = true;
    // A queued call runs after the current handler returns, and Qt drops it if this object is
    // destroyed first.
    QMetaObject::invokeMethod(this, &CMinRequest::Install, Qt::QueuedConnection);
}

void CMinRequest::Install()
{
    // Cleared before the chart is touched, so that a change made while the source is being
    // installed can queue another install.
    m_installQueued = false;
    if (m_chart && m_dataSource)
        m_chart->SetDataSource(m_dataSource.get());
}
