/*
 * Feeds one minute chart from a quote data center: answers are written into a data source the
 * bridge owns, which is then handed to the chart. The constructor only connects signals, so
 * nothing is subscribed until Subscribe or a change of instrument or session. Slots that write
 * data first match the answer to the chart's current instrument, and snapshots and minutes also to
 * the session's message ID. A change releases the held subscriptions, forgets the progress on
 * earlier days and subscribes anew. Earlier days are fetched when the chart asks, in growing
 * answers, with pauses after failures.
 */
#include "VornQtBridgeDataAndMinuteUI.h"

#include "VexaDataModuleShareMsgID.h"
#include "VornQtBridgeDrawHelpers.h"
#include "VornQtBridgeQuoteRecords.h"
#include "VornQtFinanceValueConvertor.h"
#include "VornQtGDIPainter.h"
#include "VornQtUIComponentMinuteTrend.h"
#include "VornQtUIComponentMinuteTrendDataSource.h"

#include <QtDebug>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <iterator>
#include <utility>
#include <vector>

using namespace VornQtBridgeDraw;
using namespace VornQtBridgeQuoteRecords;

namespace {

namespace Quote = Tavrel::DataModule::Quote;
namespace Share = Tavrel::DataModule::Share;
namespace Replies = Tavrel::DataModuleQt;
using Convertor = VornQtFinanceValueConvertor;

// Limits of the pause after a failed fetch of earlier days; EarlierDaysEnded doubles it from the
// first value up to the last.
constexpr qint64 kFirstEarlierDaysRetryMs = 1000;
constexpr qint64 kLastEarlierDaysRetryMs = 60000;

// Milliseconds for comparing moments, not a time of day. The steady clock does not jump when the
// system time is set, so a pause cannot be stretched or cut short by it.
qint64 Now(const VornQtBridgeDataAndMinuteUI::Clock& clock)
{
    if (clock)
        return clock();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The constructor and both session changes refuse other types, so in a usable bridge the default
// branches below stand for intraday alone.
bool IsLiveType(VornQtBridgeMinuteType type)
{
    return type == VornQtBridgeMinuteType_PreMarket || type == VornQtBridgeMinuteType_Intraday
        || type == VornQtBridgeMinuteType_PostMarket;
}

// The session the data center is asked for: pre-market 2, post-market 3, otherwise regular 1.
int RequestTypeOf(VornQtBridgeMinuteType type)
{
    switch (type) {
    case VornQtBridgeMinuteType_PreMarket: return Quote::DynaReqPreMarket;
    case VornQtBridgeMinuteType_PostMarket: return Quote::DynaReqPostMarket;
    default: return Quote::DynaReqRegular;
    }
}

// Pre- and post-market sets also hold the regular snapshot; this ID tells the session's own
// snapshot from it in _ReceiveSubscribeDyna.
int SnapshotMessageOf(VornQtBridgeMinuteType type)
{
    switch (type) {
    case VornQtBridgeMinuteType_PreMarket: return Share::Msg_Quotation_RspDynaPre;
    case VornQtBridgeMinuteType_PostMarket: return Share::Msg_Quotation_RspDynaPost;
    default: return Share::Msg_Quotation_RspDyna;
    }
}

// Minutes of another session may arrive for the same instrument; they carry another ID and are not
// merged.
int MinuteMessageOf(VornQtBridgeMinuteType type)
{
    switch (type) {
    case VornQtBridgeMinuteType_PreMarket: return Share::Msg_Quotation_RspMinPre;
    case VornQtBridgeMinuteType_PostMarket: return Share::Msg_Quotation_RspMinPost;
    default: return Share::Msg_Quotation_RspMin;
    }
}

// One subscription of a session's set.
struct Step
{
    enum Kind { Statistics, Static, Dyna, Min } kind;
    // Read for Dyna and Min only; SendStep ignores it for the other kinds, which pass 0.
    int requestType;
};

// The set of a session, in the order it is subscribed and released.
std::vector<Step> StepsOf(VornQtBridgeMinuteType type)
{
    // Intraday gives Statistics, Static, regular Dyna, regular Min; pre-market gives Static,
    // regular Dyna, pre-market Dyna, pre-market Min. A type must yield the same order on each
    // call, because Unsubscribe rebuilds the list and releases its first heldSteps entries.
    const int session = RequestTypeOf(type);
    std::vector<Step> steps;
    if (type == VornQtBridgeMinuteType_Intraday)
        steps.push_back({Step::Statistics, 0});
    steps.push_back({Step::Static, 0});
    // Needed outside the regular session too: _ReceiveSubscribeDyna takes the reference price from
    // it.
    steps.push_back({Step::Dyna, Quote::DynaReqRegular});
    if (type != VornQtBridgeMinuteType_Intraday)
        steps.push_back({Step::Dyna, session});
    steps.push_back({Step::Min, session});
    return steps;
}

// One path for both directions, so that a release passes exactly the type, times and frequency its
// subscription was made with.
void SendStep(VornQtQuoteDataCenter& center, const std::string& market, const std::string& code, const Step& step,
              bool subscribe)
{
    const auto frequency = Quote::FreqDefault;
    switch (step.kind) {
    case Step::Statistics:
        subscribe ? center.SubscribeStatistics(market, code) : center.UnsubscribeStatistics(market, code);
        break;
    case Step::Static:
        subscribe ? center.SubscribeStatic(market, code) : center.UnsubscribeStatic(market, code);
        break;
    case Step::Dyna: {
        const auto type = static_cast<Quote::VexaDataModuleQuoteDynaReqType>(step.requestType);
        subscribe ? center.SubscribeDyna(market, code, type, frequency)
                  : center.UnsubscribeDyna(market, code, type, frequency);
        break;
    }
    case Step::Min: {
        const auto type = static_cast<Quote::VexaDataModuleQuoteMinReqType>(step.requestType);
        subscribe ? center.SubscribeMin(market, code, type, LLONG_MIN, LLONG_MIN, LLONG_MIN, frequency)
                  : center.UnsubscribeMin(market, code, type, LLONG_MIN, LLONG_MIN, LLONG_MIN, frequency);
        break;
    }
    }
}

// The debug line of a live answer, written only while the switch is on.
void DebugReply(bool on, const char* what, const VornQtQutoteDataCenterResponseInfo& info)
{
    if (on)
        qDebug("VornQtBridgeDataAndMinuteUI: %sreqID=%lld, msgID=%d, market=%s, instrument=%s", what,
               static_cast<long long>(info.reqID), info.msgID, info.exchange.c_str(), info.code.c_str());
}

} // namespace

// The parameters market and instrument are moved into the members of the same name, so the body
// must read them through this->; the bare names refer to the moved-from strings.
VornQtBridgeDataAndMinuteUI::VornQtBridgeDataAndMinuteUI(VornQtUIComponentMinuteTrend* chart,
                                                         VornQtQuoteDataCenter* dataCenter, std::string market,
                                                         std::string instrument, VornQtBridgeMinuteType type)
    : market(std::move(market)),
      instrument(std::move(instrument)),
      minuteType(type),
      dataCenter(dataCenter),
      chart(chart)
{
    if (!chart || !dataCenter || this->market.empty() || this->instrument.empty() || !IsLiveType(type))
        return;
    // Created only here. A bridge whose arguments were refused above stays without a source, and
    // IsUsable then stops its subscriptions and instrument changes.
    dataSource = std::make_unique<VornQtUIComponentMinuteTrendDataSource>();
    chart->appearance.infoArea.showAverageLine = !IsIndex();
    chart->ChangeInstrument(this->market, this->instrument);
    ConnectLive();
    SetHeadTextLooks();
}

VornQtBridgeDataAndMinuteUI::~VornQtBridgeDataAndMinuteUI()
{
    Unsubscribe();
    QObject::disconnect(staticRetry);
    // The chart was given a raw pointer, so it must let go of the source before the source is
    // destroyed. A different source set in the meantime is left in place.
    if (chart && dataSource && chart->GetDataSource() == dataSource.get()) {
        chart->SetDataSource(nullptr);
        chart->UpdateUI(true);
    }
    dataSource.reset();
}

void VornQtBridgeDataAndMinuteUI::SetHeadTextLooks()
{
    // Red for a rise and green for a fall is the Chinese convention; ValueText swaps the two looks
    // for charts that do not follow it.
    riseValueText = TextLook(VornQtGDIColor(252, 68, 48, 255));
    flatValueText = TextLook(VornQtGDIColor(165, 166, 166, 255));
    fallValueText = TextLook(VornQtGDIColor(0, 255, 0, 255));
    highLabelText = TextLook(VornQtGDIColor(165, 166, 166, 255));
    lowLabelText = TextLook(VornQtGDIColor(165, 166, 166, 255));
    volumeValueText = TextLook(VornQtGDIColor(244, 244, 245, 255));
    dateText = TextLook(VornQtGDIColor(244, 244, 245, 255));
    labelText = TextLook(VornQtGDIColor(244, 244, 245, 255));
}

void VornQtBridgeDataAndMinuteUI::ConnectLive()
{
    auto link = [this](QObject* sender, const char* signal, const char* slot) {
        // String-based connects are checked only at run time, so a signature that does not match
        // shows up as this warning. SIGNAL puts a code digit before the signature, and signal + 1
        // skips it in the message.
        if (!connect(sender, signal, this, slot))
            qWarning("VornQtBridgeDataAndMinuteUI: cannot connect %s", signal + 1);
    };
    QObject* center = dataCenter.data();
    // These signals reach each connected receiver, whoever subscribed, which is why the receiving
    // slots filter by instrument and message themselves.
    link(center,
         SIGNAL(Signal_Vorn_QuoteDataCenter_ReceiveSubscribeDyna(VornQtDataModuleQuoteResponseDyna*,
                                                                 VornQtQutoteDataCenterResponseInfo)),
         SLOT(_ReceiveSubscribeDyna(VornQtDataModuleQuoteResponseDyna*, VornQtQutoteDataCenterResponseInfo)));
    link(center,
         SIGNAL(Signal_Vorn_QuoteDataCenter_ReceiveIncrementalSubscribeMin(VornQtDataModuleQuoteResponseMin*,
                                                                           VornQtQutoteDataCenterResponseInfo)),
         SLOT(_ReceiveIncrementalSubscribeMin(VornQtDataModuleQuoteResponseMin*, VornQtQutoteDataCenterResponseInfo)));
    link(center,
         SIGNAL(Signal_Vorn_QuoteDataCenter_ReceiveSubscribeStatic(VornQtDataModuleQuoteResponseStatic*,
                                                                   VornQtQutoteDataCenterResponseInfo)),
         SLOT(_ReceiveSubscribeStatic(VornQtDataModuleQuoteResponseStatic*, VornQtQutoteDataCenterResponseInfo)));
    link(center,
         SIGNAL(Signal_Vorn_QuoteDataCenter_ReceiveSubscribeStatistics(VornQtDataModuleQuoteResponseStatistics*,
                                                                       VornQtQutoteDataCenterResponseInfo)),
         SLOT(_ReceiveSubscribeStatistics(VornQtDataModuleQuoteResponseStatistics*,
                                          VornQtQutoteDataCenterResponseInfo)));
    link(center,
         SIGNAL(Signal_Vorn_QuoteDataCenter_ReceiveUnsubscribeDyna(VornQtDataModuleQuoteResponseDyna*,
                                                                   VornQtQutoteDataCenterResponseInfo)),
         SLOT(_ReceiveUnsubscribeDyna(VornQtDataModuleQuoteResponseDyna*, VornQtQutoteDataCenterResponseInfo)));
    link(center,
         SIGNAL(Signal_Vorn_QuoteDataCenter_ReceiveUnsubscribeMin(VornQtDataModuleQuoteResponseMin*,
                                                                  VornQtQutoteDataCenterResponseInfo)),
         SLOT(_ReceiveUnsubscribeMin(VornQtDataModuleQuoteResponseMin*, VornQtQutoteDataCenterResponseInfo)));
    link(center,
         SIGNAL(Signal_Vorn_QuoteDataCenter_ReceiveUnsubscribeStatic(VornQtDataModuleQuoteResponseStatic*,
                                                                     VornQtQutoteDataCenterResponseInfo)),
         SLOT(_ReceiveUnsubscribeStatic(VornQtDataModuleQuoteResponseStatic*, VornQtQutoteDataCenterResponseInfo)));
    link(center,
         SIGNAL(Signal_Vorn_QuoteDataCenter_ReceiveUnsubscribeStatistics(VornQtDataModuleQuoteResponseStatistics*,
                                                                         VornQtQutoteDataCenterResponseInfo)),
         SLOT(_ReceiveUnsubscribeStatistics(VornQtDataModuleQuoteResponseStatistics*,
                                            VornQtQutoteDataCenterResponseInfo)));
    link(center,
         SIGNAL(Signal_Vorn_QuoteDataCenter_ReceiveHistoryMin(VornQtQuoteDataCenterDataCacheHisMinInfo,
                                                              VornQtDataModuleQuoteResponseMin*)),
         SLOT(_ReceiveHistoryMin(VornQtQuoteDataCenterDataCacheHisMinInfo, VornQtDataModuleQuoteResponseMin*)));
    link(chart.data(), SIGNAL(Signal_Vorn_UIComponent_MinuteTrend_GetEarlierHisMin()), SLOT(_GetEarlierHisMin()));
    link(chart.data(), SIGNAL(Signal_Vorn_UIComponent_Customized_Additional_Draw(VornQtGDIPainter&, VornQtGDIRect)),
         SLOT(_CustomizedAdditionalDraw(VornQtGDIPainter&, VornQtGDIRect)));

    // A failed fetch of earlier days ends the wait for it, so that the chart may ask again.
    connect(dataCenter, &VornQtQuoteDataCenter::Signal_Vorn_QuoteDataCenter_GetHistoryMinTimeout, this,
            [this](const VornQtQuoteDataCenterDataCacheHisMinInfo& info) { EarlierDaysEnded(info); });
    connect(dataCenter, &VornQtQuoteDataCenter::Signal_Vorn_QuoteDataCenter_GetHistoryMinFailed, this,
            [this](const VornQtQuoteDataCenterDataCacheHisMinInfo& info, const std::string&) {
                EarlierDaysEnded(info);
            });
}

// The source tells whether the constructor accepted its arguments; chart and data center are
// tested as well, since either may be gone before the bridge.
bool VornQtBridgeDataAndMinuteUI::IsUsable() const
{
    return dataSource && chart && dataCenter;
}

// Compares with what the chart shows now, so a late answer for an instrument it has left is
// dropped. Without a chart nothing matches, which lets a slot use the chart once this test has
// passed.
bool VornQtBridgeDataAndMinuteUI::IsChartInstrument(const std::string& replyMarket,
                                                    const std::string& replyCode) const
{
    return chart && chart->GetCurrentInstrumentMarket() == replyMarket && chart->GetCurrentInstrumentCode() == replyCode;
}

// --- Subscriptions ---------------------------------------------------------------------

void VornQtBridgeDataAndMinuteUI::Subscribe()
{
    if (!IsUsable() || IsOneDay())
        return;
    const SubscriptionSet wanted{market, instrument, minuteType};
    // Without this test a repeated call would release and take the whole set again.
    if (heldSet && *heldSet == wanted)
        return;
    Unsubscribe();
    // Recorded before the first step, so that a nested change of instrument or session finds the
    // set and can release it.
    heldSet = wanted;
    heldSteps = 0;
    // Watches the bridge itself, which a nested call may delete; after each step no member may be
    // read before this pointer is tested.
    QPointer<VornQtBridgeDataAndMinuteUI> alive(this);
    for (const Step& step : StepsOf(wanted.type)) {
        // Counted before the call: a cached answer delivered inside it may end this bridge,
        // whose destructor then gives back every use taken so far.
        ++heldSteps;
        SendStep(*dataCenter, wanted.market, wanted.code, step, true);
        // Also stops when a nested call has released this set or moved on to another one. Going on
        // would take uses that heldSteps no longer counts, and nobody would give them back.
        if (!alive || !dataCenter || !heldSet || !(*heldSet == wanted))
            return;
    }
}

void VornQtBridgeDataAndMinuteUI::Unsubscribe()
{
    if (!heldSet)
        return;
    // Copied and cleared before the first release, so that a nested Unsubscribe finds nothing held
    // and no step is given back twice.
    const SubscriptionSet held = *heldSet;
    const int steps = heldSteps;
    heldSet.reset();
    heldSteps = 0;
    if (!dataCenter)
        return;
    const std::vector<Step> all = StepsOf(held.type);
    // Releases only what was taken: an intraday set cut off after two steps gives back Statistics
    // and Static, not Dyna and Min. Market and code come from the held set because
    // ChangeInstrument has already put the new ones into the members.
    for (int i = 0; i < steps && i < static_cast<int>(all.size()); ++i)
        SendStep(*dataCenter, held.market, held.code, all[static_cast<size_t>(i)], false);
}

void VornQtBridgeDataAndMinuteUI::ChangeInstrument(std::string newMarket, std::string newCode)
{
    if (!IsUsable() || IsOneDay() || newMarket.empty() || newCode.empty())
        return;
    const std::string shownMarket = chart->GetCurrentInstrumentMarket();
    const std::string shownCode = chart->GetCurrentInstrumentCode();
    market = std::move(newMarket);
    instrument = std::move(newCode);
    chart->appearance.infoArea.showAverageLine = !IsIndex();
    // The chart already shows this instrument, so the held set and the earlier days stay as they
    // are.
    if (market == shownMarket && instrument == shownCode)
        return;
    Unsubscribe();
    ForgetEarlierDays();
    // Must come before Subscribe: a cached answer may arrive inside that call, and
    // IsChartInstrument would drop it while the chart still had the old instrument.
    chart->ChangeInstrument(market, instrument);
    Subscribe();
}

void VornQtBridgeDataAndMinuteUI::ChangeMinuteInfo(std::string newMarket, std::string newCode,
                                                   VornQtBridgeMinuteType type)
{
    if (!IsUsable() || IsOneDay() || !IsLiveType(type) || newMarket.empty() || newCode.empty())
        return;
    // Nothing happens only if all three match; the same instrument in another session starts over.
    if (newMarket == chart->GetCurrentInstrumentMarket() && newCode == chart->GetCurrentInstrumentCode()
        && type == minuteType)
        return;
    // The old figures are cleared and the empty source is handed over first, so that they are not
    // drawn under the new instrument or session.
    dataSource->Clear();
    HandToChart();
    Unsubscribe();
    chart->ChangeInstrument(newMarket, newCode);
    market = std::move(newMarket);
    instrument = std::move(newCode);
    minuteType = type;
    ForgetEarlierDays();
    // Reads the new instrument and session, as Subscribe does when it builds its set, so both
    // calls must follow the assignments.
    _HandleMinuteInfo();
    Subscribe();
}

void VornQtBridgeDataAndMinuteUI::ChangeMinuteType(VornQtBridgeMinuteType type)
{
    if (!IsUsable() || IsOneDay() || !IsLiveType(type) || type == minuteType)
        return;
    // The instrument stays, but the loaded prices and minutes belong to the old session, so the
    // source is emptied as for a new instrument.
    dataSource->Clear();
    HandToChart();
    Unsubscribe();
    minuteType = type;
    ForgetEarlierDays();
    _HandleMinuteInfo();
    Subscribe();
}

VornQtBridgeMinuteType VornQtBridgeDataAndMinuteUI::GetMinuteType() const
{
    return minuteType;
}

void VornQtBridgeDataAndMinuteUI::_HandleMinuteInfo()
{
    if (!chart)
        return;
    chart->appearance.infoArea.showAverageLine = !IsIndex();
    // Only the regular session can show several days and include the day's high and low. The other
    // two mark the name with their session, and their high and low are written by
    // _CustomizedAdditionalDraw.
    if (minuteType == VornQtBridgeMinuteType_Intraday) {
        chart->multiDayEnabled = true;
        chart->includeDayHighLow = true;
        chart->appearance.head.showAdditionalText = false;
        drawHigh = drawLow = false;
    } else {
        chart->multiDayEnabled = false;
        chart->includeDayHighLow = false;
        chart->appearance.head.showAdditionalText = true;
        chart->SetAdditionalInstrumentNameText(minuteType == VornQtBridgeMinuteType_PreMarket ? "[盘前]" : "[盘后]");
        // showHigh and showLow keep the setting while drawHigh and drawLow are what is drawn now,
        // so passing through intraday does not lose the setting.
        drawHigh = showHigh;
        drawLow = showLow;
    }
    chart->UpdateUI(false);
}

void VornQtBridgeDataAndMinuteUI::ShowHead(double height)
{
    if (!chart)
        return;
    chart->appearance.showHead = true;
    // NaN, infinite, zero and negative heights become 0, and _CustomizedAdditionalDraw then draws
    // nothing even though the head is switched on.
    chart->appearance.headHeight = std::isfinite(height) && height > 0 ? height : 0;
    chart->UpdateUI(false);
}

void VornQtBridgeDataAndMinuteUI::HideHead()
{
    if (!chart)
        return;
    chart->appearance.showHead = false;
    chart->appearance.headHeight = 0;
    chart->UpdateUI(false);
}

bool VornQtBridgeDataAndMinuteUI::IsIndex() const
{
    // The market matters: 000001 is an index in SH but not in SZ. An empty or shorter code simply
    // compares unequal, as position 0 is valid for each string.
    return (market == "SH" && instrument.compare(0, 3, "000") == 0)
        || (market == "SZ" && instrument.compare(0, 3, "399") == 0);
}

void VornQtBridgeDataAndMinuteUI::SetEnableDebugInfo(bool enable)
{
    debugInfo = enable;
}

void VornQtBridgeDataAndMinuteUI::SetTimeZone(const QTimeZone& zone)
{
    if (dataSource)
        dataSource->staticData.timeZone = zone;
}

void VornQtBridgeDataAndMinuteUI::HandToChart()
{
    if (!chart || !dataSource)
        return;
    // Passing the same pointer again is how the chart learns that the contents have changed.
    chart->SetDataSource(dataSource.get());
    // The chart redraws by itself only for a valid source; one that became empty must not
    // leave the last picture standing.
    if (!dataSource->IsValid())
        chart->UpdateUI(true);
}

void VornQtBridgeDataAndMinuteUI::ForgetEarlierDays()
{
    // Day count, running request and end mark are reset together. The pauses in earlierDaysRetries
    // stay, since their keys hold instrument and trading day and still apply after a switch back.
    earlierDaysAnswered = 0;
    earlierDaysPending = false;
    earlierDaysExhausted = false;
}

void VornQtBridgeDataAndMinuteUI::StartNewDay(long long day)
{
    StartTradingDay(dataSource->minuteData, day);
    // The day that has just ended now counts as an earlier one, so the old day count and end mark
    // no longer hold.
    ForgetEarlierDays();
}

const VornQtGDITextElementAppearance& VornQtBridgeDataAndMinuteUI::ValueText(double value, double reference) const
{
    // With a reference of 10.00 and Chinese colours, 10.50 gets riseValueText, 9.50 gets
    // fallValueText and exactly 10.00 the flat look; with the other convention the first two
    // change places.
    if (value == reference)
        return flatValueText;
    const bool risingRed = chart && chart->GetIsChineseSpecial();
    if (value > reference)
        return risingRed ? riseValueText : fallValueText;
    return risingRed ? fallValueText : riseValueText;
}

// --- Live answers ----------------------------------------------------------------------

void VornQtBridgeDataAndMinuteUI::_ReceiveSubscribeStatic(VornQtDataModuleQuoteResponseStatic* reply,
                                                          VornQtQutoteDataCenterResponseInfo info)
{
    DebugReply(debugInfo, "Receive Static SubscribeData:", info);
    if (!reply || !dataSource || !IsChartInstrument(info.exchange, info.code))
        return;
    // An answer without a record leaves the static data as it was.
    if (const auto* record = FirstRecordOf<Replies::VornQtDataModuleQuoteResponseStaticContent>(*reply))
        WriteStatic(dataSource->staticData, *record, minuteType);
}

void VornQtBridgeDataAndMinuteUI::_ReceiveUnsubscribeStatic(VornQtDataModuleQuoteResponseStatic*,
                                                            VornQtQutoteDataCenterResponseInfo info)
{
    DebugReply(debugInfo, "Receive Static UnsubscribeData: ", info);
}

void VornQtBridgeDataAndMinuteUI::_ReceiveSubscribeDyna(VornQtDataModuleQuoteResponseDyna* reply,
                                                        VornQtQutoteDataCenterResponseInfo info)
{
    DebugReply(debugInfo, "Receive Dyna SubscribeData:", info);
    if (!reply || !dataSource || !IsChartInstrument(info.exchange, info.code))
        return;
    const auto* record = FirstRecordOf<Replies::VornQtDataModuleQuoteResponseDynaContent>(*reply);
    if (!record)
        return;
    // A pre-market bridge receives the regular snapshot too; only the pre-market one may write the
    // latest price, the volume and the running minute.
    if (info.msgID == SnapshotMessageOf(minuteType)) {
        VornQtUIComponentInstrumentDynamicData& dynamic = dataSource->dynamicData;
        dynamic.latestPrice = record->GetLastPrice();
        dynamic.highestPrice = record->GetHighestPrice();
        dynamic.lowestPrice = record->GetLowestPrice();
        dynamic.volume = record->GetVolume();
        dynamic.amount = WholeAmount(record->GetAmount());
        dynamic.averagePrice = record->GetAveragePrice();
        dynamic.turnoverRate = record->GetTurnoverRate();
        FoldIntoCurrentMinute(dataSource->minuteData, dynamic.tradingDay, *record);
    }
    // Before and after the regular hours the chart centres on the regular session's last price.
    if (minuteType != VornQtBridgeMinuteType_Intraday && info.msgID == Share::Msg_Quotation_RspDyna) {
        // Both reference prices get the same value, so the centre is the same whichever of them is
        // used.
        dataSource->staticData.preClosePrice = record->GetLastPrice();
        dataSource->staticData.preSettlementPrice = record->GetLastPrice();
    }
    HandToChart();
}

void VornQtBridgeDataAndMinuteUI::_ReceiveUnsubscribeDyna(VornQtDataModuleQuoteResponseDyna*,
                                                          VornQtQutoteDataCenterResponseInfo info)
{
    DebugReply(debugInfo, "Receive Dyna UnsubscribeData: ", info);
}

void VornQtBridgeDataAndMinuteUI::_ReceiveSubscribeStatistics(VornQtDataModuleQuoteResponseStatistics* reply,
                                                              VornQtQutoteDataCenterResponseInfo info)
{
    DebugReply(debugInfo, "Receive Statistics SubscribeData:", info);
    // Only the intraday session subscribes statistics; another consumer's must not move the
    // pre- and post-market reference price.
    if (minuteType != VornQtBridgeMinuteType_Intraday)
        return;
    if (!reply || !dataSource || !IsChartInstrument(info.exchange, info.code))
        return;
    const auto* record = FirstRecordOf<Replies::VornQtDataModuleQuoteResponseStatisticsContent>(*reply);
    if (!record)
        return;
    // Must be read before the next line overwrites it, or a change of day could not be noticed.
    const long long previousDay = dataSource->dynamicData.tradingDay;
    dataSource->dynamicData.tradingDay = record->GetTradingDay();
    dataSource->dynamicData.openPrice = record->GetOpenPrice();
    VornQtUIComponentInstrumentStaticData& data = dataSource->staticData;
    data.preClosePrice = record->GetPreClosePrice();
    data.upperLimitPrice = record->GetUpperLimitPrice();
    data.lowerLimitPrice = record->GetLowerLimitPrice();
    data.preSettlementPrice = record->GetPreSettlementPrice();
    // 0 means no day was known yet, so the first statistics set the day without dropping minutes
    // already loaded. A repeated or lower day leaves the minutes alone too.
    if (previousDay != 0 && record->GetTradingDay() > previousDay)
        StartNewDay(record->GetTradingDay());
    HandToChart();
}

void VornQtBridgeDataAndMinuteUI::_ReceiveUnsubscribeStatistics(VornQtDataModuleQuoteResponseStatistics*,
                                                                VornQtQutoteDataCenterResponseInfo info)
{
    DebugReply(debugInfo, "Receive Statistics UnsubscribeData: ", info);
}

void VornQtBridgeDataAndMinuteUI::_ReceiveIncrementalSubscribeMin(VornQtDataModuleQuoteResponseMin* reply,
                                                                  VornQtQutoteDataCenterResponseInfo info)
{
    DebugReply(debugInfo, "Receive Min SubscribeData:", info);
    if (!reply || !dataSource || !IsChartInstrument(info.exchange, info.code))
        return;
    // Minutes of a later trading day never join the day before.
    if (info.msgID == MinuteMessageOf(minuteType) && MergeMinutes(dataSource->minuteData, RecordsOf<MinContent>(*reply)))
        ForgetEarlierDays();
    // Also reached for minutes of another session, which were not merged; the source is then
    // handed over with its minutes unchanged.
    HandToChart();
}

void VornQtBridgeDataAndMinuteUI::_ReceiveUnsubscribeMin(VornQtDataModuleQuoteResponseMin*,
                                                         VornQtQutoteDataCenterResponseInfo info)
{
    DebugReply(debugInfo, "Receive Min UnsubscribeData: ", info);
}

// --- Earlier trading days --------------------------------------------------------------

VornQtBridgeDataAndMinuteUI::EarlierDaysKey VornQtBridgeDataAndMinuteUI::CurrentEarlierDaysKey() const
{
    // The trading day is part of the key, so a pause noted on one day does not hold back requests
    // on the next.
    return {market, instrument, dataSource ? dataSource->dynamicData.tradingDay : 0};
}

void VornQtBridgeDataAndMinuteUI::SetClock(Clock newClock)
{
    // Pauses already noted keep end times of the former clock, so a clock should be set before the
    // first fetch. An empty one brings back the steady clock.
    clock = std::move(newClock);
}

// The chart asks after every redraw, mouse moves included, while it lacks days.
void VornQtBridgeDataAndMinuteUI::_GetEarlierHisMin()
{
    // One request at a time, and none once an answer has shown that there are no more days.
    if (!dataCenter || !dataSource || earlierDaysPending || earlierDaysExhausted)
        return;
    const auto retry = earlierDaysRetries.find(CurrentEarlierDaysKey());
    if (retry != earlierDaysRetries.end() && Now(clock) < retry->second.notBeforeMs)
        return;
    // Set before the call, because an answer may arrive inside it and clear the flag. Set
    // afterwards, it would stay true with no request running and block the later ones.
    earlierDaysPending = true;
    dataCenter->GetEarlierHistoryMin(market, instrument, VornQtQuoteTypeHistory);
}

void VornQtBridgeDataAndMinuteUI::EarlierDaysEnded(const VornQtQuoteDataCenterDataCacheHisMinInfo& info)
{
    // Compared with the members, which the request was made with; the end of somebody else's fetch
    // must not clear the flag.
    if (info.market != market || info.instrument != instrument || info.quoteType != VornQtQuoteTypeHistory)
        return;
    earlierDaysPending = false;
    const EarlierDaysKey key = CurrentEarlierDaysKey();
    // Pauses of earlier days are over.
    for (auto it = earlierDaysRetries.begin(); it != earlierDaysRetries.end();)
        it = std::get<2>(it->first) != std::get<2>(key) ? earlierDaysRetries.erase(it) : std::next(it);
    // A new entry has delay 0 and gets 1000 ms; further failures give 2000, 4000 and so on, and
    // 32000 doubles to 64000, which is cut to 60000. A first failure at clock 5000 thus bars
    // requests until 6000.
    EarlierDaysRetry& retry = earlierDaysRetries[key];
    retry.delayMs = retry.delayMs == 0 ? kFirstEarlierDaysRetryMs : std::min(2 * retry.delayMs, kLastEarlierDaysRetryMs);
    retry.notBeforeMs = Now(clock) + retry.delayMs;
}

void VornQtBridgeDataAndMinuteUI::_ReceiveHistoryMin(VornQtQuoteDataCenterDataCacheHisMinInfo info,
                                                     VornQtDataModuleQuoteResponseMin* reply)
{
    if (debugInfo)
        qDebug("VornQtBridgeDataAndMinuteUI: Receive History Min: market=%s, instrument=%s", info.market.c_str(),
               info.instrument.c_str());
    if (!reply || !dataSource || info.quoteType != VornQtQuoteTypeHistory || !IsChartInstrument(info.market, info.instrument))
        return;
    earlierDaysPending = false;
    // Success drops the pause, so the next failure begins at the shortest delay again.
    earlierDaysRetries.erase(CurrentEarlierDaysKey());
    const std::vector<const MinContent*> records = RecordsOf<MinContent>(*reply);
    if (records.empty()) {
        // No earlier days exist for now; requests stop until ForgetEarlierDays.
        earlierDaysExhausted = true;
        return;
    }
    // Each answer holds every earlier day loaded so far: ask for one more while the days
    // grow and the chart can show more, and take the days once they stopped growing.
    const int days = TradingDayCount(records);
    // With room for 5 days, answers of 2 and then 4 days each lead to another request and leave
    // the history alone. A third answer, again of 4, has not grown: it is taken and the search
    // ends. An answer of 5 is taken at once, without the end mark.
    const int most = chart->GetMaxHistoryDayCount();
    if (days < most && days > earlierDaysAnswered) {
        // Stored before the request, since a cached answer delivered inside it is measured against
        // this count; with the old count the same days would look like growth again and again.
        earlierDaysAnswered = days;
        _GetEarlierHisMin();
        // The nested call may already have taken a newer answer, which this older one must not
        // overwrite.
        return;
    }
    if (days < most)
        earlierDaysExhausted = true;
    earlierDaysAnswered = days;
    // More days than the chart shows: the newest of them.
    auto& history = dataSource->minuteData.historyItems;
    // Replaced as a whole, because appending would repeat the days of former answers.
    history.clear();
    // With 7 days in the answer and room for 5, copying starts at the first record of the third
    // day.
    for (auto it = FirstOfNewestDays(records, most); it != records.end(); ++it)
        history.push_back(MinuteItemOf(*it));
    // In a single-day view the days wait in the source and need no redraw.
    if (chart->IsMultiDay())
        HandToChart();
}

// --- The live head ---------------------------------------------------------------------

void VornQtBridgeDataAndMinuteUI::_CustomizedAdditionalDraw(VornQtGDIPainter& painter, VornQtGDIRect rect)
{
    // Intraday switches both items off, so the slot ends here for it.
    if (!chart || !dataSource || (!drawHigh && !drawLow))
        return;
    const VornQtUIComponentMinuteTrendAppearance& look = chart->appearance;
    // A hidden head row shows none of the items.
    if (!look.showHead || look.headHeight <= 0)
        return;
    const double reference = chart->GetPreClosePrice();
    const int decimals = dataSource->staticData.priceDecimalCount;
    const double top = rect.GetTop();
    const double height = look.headHeight;
    // x moves right by what DrawItem returns plus a gap: from 100, a label of width 30 and a
    // highValueGap of 4 put the value at 134.
    double x = chart->GetHeadCustomizedDrawLeft() + headStartGap;
    if (drawHigh) {
        const double high = chart->GetHighestPrice();
        x += DrawItem(painter, "最高", x, top, height, highLabelText) + highValueGap;
        x += DrawItem(painter, Convertor::GetDoubleStringFromDoubleValue(high, decimals, false), x, top, height,
                      ValueText(high, reference));
    }
    if (drawLow) {
        const double low = chart->GetLowestPrice();
        // Added even when no high is drawn, so a low on its own starts this much further right.
        x += lowBlockGap;
        x += DrawItem(painter, "最低", x, top, height, lowLabelText) + lowValueGap;
        DrawItem(painter, Convertor::GetDoubleStringFromDoubleValue(low, decimals, false), x, top, height,
                 ValueText(low, reference));
    }
}
