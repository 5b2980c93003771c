// The one-day kind of the bridge: its constructor, its request chain and its head.
#include "VornQtBridgeDataAndMinuteUI.h"

#include "VornQtBridgeDrawHelpers.h"
#include "VornQtBridgeQuoteRecords.h"
#include "VornQtFinanceValueConvertor.h"
#include "VornQtUIComponentMinuteTrend.h"
#include "VornQtUIComponentMinuteTrendDataSource.h"

#include <QtDebug>

#include <climits>
#include <utility>

using namespace VornQtBridgeDraw;
using namespace VornQtBridgeQuoteRecords;

namespace {

namespace Quote = Tavrel::DataModule::Quote;
namespace Replies = Tavrel::DataModuleQt;
using Convertor = VornQtFinanceValueConvertor;
using OneDayInfo = VornQtQuoteDataCenterDataCacheOneDayHisInfo;

// Takes the part that the statistics and the minutes infos have in common, so the receive, timeout
// and failure slots of both requests can log through it.
void DebugOneDay(bool on, const char* what, const OneDayInfo& info)
{
    if (on)
        qDebug("VornQtBridgeDataAndMinuteUI: %s: market=%s, instrument=%s, tradingDay=%lld, quoteType=%d", what,
               info.market.c_str(), info.instrument.c_str(), static_cast<long long>(info.tradingDay),
               static_cast<int>(info.quoteType));
}

// The record's day is signed and the bridge's unsigned, so the sign is tested before the cast.
// Without that test a record day of -1 would turn into 18446744073709551615 and could equal a huge
// requested day.
bool IsOfDay(long long recordDay, unsigned long long day)
{
    return recordDay >= 0 && static_cast<unsigned long long>(recordDay) == day;
}

} // namespace

// Builds the bridge and starts its request chain in one go. The parameters hide the members of the
// same name and the two strings are moved from, so the body has to read them through `this->`.
VornQtBridgeDataAndMinuteUI::VornQtBridgeDataAndMinuteUI(VornQtUIComponentMinuteTrend* chart,
                                                         VornQtQuoteDataCenter* dataCenter, std::string market,
                                                         std::string instrument, unsigned long long tradingDay)
    : headStartGap(0),
      market(std::move(market)),
      instrument(std::move(instrument)),
      minuteType(VornQtBridgeMinuteType_OneDay),
      tradingDay(tradingDay),
      dataCenter(dataCenter),
      chart(chart)
{
    // Returning here leaves `dataSource` null. The receiving slots and the head drawing test for
    // that, so the bridge stays idle without a separate flag.
    if (!chart || !dataCenter || this->market.empty() || this->instrument.empty())
        return;
    dataSource = std::make_unique<VornQtUIComponentMinuteTrendDataSource>();
    // IsIndex is virtual, but during construction the call resolves to this class's own version;
    // an override in a subclass does not take part.
    chart->appearance.infoArea.showAverageLine = !IsIndex();
    // The one-day kind connects no slot for fetching earlier days, so the chart's multi-day view
    // is switched off.
    chart->multiDayEnabled = false;
    chart->includeDayHighLow = false;
    VornQtUIComponentMinuteTrendHeadAppearance& head = chart->appearance.head;
    head.showName = false;
    head.showAdditionalText = false;
    head.showCrossPrice = false;
    head.showCrossAverage = false;
    // The chart must carry the instrument before the first request goes out, because
    // _ReceiveStatic and _ReceiveOneDayHistoryStatistic drop answers that are not for the chart's
    // instrument.
    chart->ChangeInstrument(this->market, this->instrument);
    // Connected before RequestStaticOfDay, so that an answer emitted during the request itself
    // would still reach its slot.
    ConnectOneDay();
    SetHeadTextLooks();
    RequestStaticOfDay();
}

// Links the three steps of the chain, the timeout and failure signals of the last two, and the
// chart's head drawing. The links are made by signature text, which is matched at run time: a
// changed parameter list on either side still compiles and shows up as the warning below.
void VornQtBridgeDataAndMinuteUI::ConnectOneDay()
{
    auto link = [this](QObject* sender, const char* signal, const char* slot) {
        // SIGNAL() puts a one-digit code in front of the signature; `signal + 1` skips it in the
        // message. A failed link does not stop the others from being made.
        if (!connect(sender, signal, this, slot))
            qWarning("VornQtBridgeDataAndMinuteUI: cannot connect %s", signal + 1);
    };
    QObject* center = dataCenter.data();
    link(center,
         SIGNAL(Signal_Vorn_QuoteDataCenter_ReceiveStatic(VornQtDataModuleQuoteResponseStatic*,
                                                          VornQtQutoteDataCenterResponseInfo)),
         SLOT(_ReceiveStatic(VornQtDataModuleQuoteResponseStatic*, VornQtQutoteDataCenterResponseInfo)));
    link(center,
         SIGNAL(Signal_Vorn_QuoteDataCenter_ReceiveOneDayHistoryMin(VornQtQuoteDataCenterDataCacheOneDayHisMinInfo,
                                                                    VornQtDataModuleQuoteResponseMin*)),
         SLOT(_ReceiveOneDayHistoryMin(VornQtQuoteDataCenterDataCacheOneDayHisMinInfo,
                                       VornQtDataModuleQuoteResponseMin*)));
    link(center,
         SIGNAL(Signal_Vorn_QuoteDataCenter_GetOneDayHistoryMinTimeout(VornQtQuoteDataCenterDataCacheOneDayHisMinInfo)),
         SLOT(_GetOneDayHistoryMinTimeout(VornQtQuoteDataCenterDataCacheOneDayHisMinInfo)));
    link(center,
         SIGNAL(Signal_Vorn_QuoteDataCenter_GetOneDayHistoryMinFailed(VornQtQuoteDataCenterDataCacheOneDayHisMinInfo,
                                                                      std::string)),
         SLOT(_GetOneDayHistoryMinFailed(VornQtQuoteDataCenterDataCacheOneDayHisMinInfo, std::string)));
    link(center,
         SIGNAL(Signal_Vorn_QuoteDataCenter_ReceiveOneDayHistoryStatistic(
             VornQtQuoteDataCenterDataCacheOneDayHisStatisticInfo, VornQtDataModuleQuoteResponseStatistics*)),
         SLOT(_ReceiveOneDayHistoryStatistic(VornQtQuoteDataCenterDataCacheOneDayHisStatisticInfo,
                                             VornQtDataModuleQuoteResponseStatistics*)));
    link(center,
         SIGNAL(Signal_Vorn_QuoteDataCenter_GetOneDayHistoryStatisticTimeout(
             VornQtQuoteDataCenterDataCacheOneDayHisStatisticInfo)),
         SLOT(_GetOneDayHistoryStatisticTimeout(VornQtQuoteDataCenterDataCacheOneDayHisStatisticInfo)));
    link(center,
         SIGNAL(Signal_Vorn_QuoteDataCenter_GetOneDayHistoryStatisticFailed(
             VornQtQuoteDataCenterDataCacheOneDayHisStatisticInfo, std::string)),
         SLOT(_GetOneDayHistoryStatisticFailed(VornQtQuoteDataCenterDataCacheOneDayHisStatisticInfo, std::string)));
    link(chart.data(), SIGNAL(Signal_Vorn_UIComponent_Customized_Additional_Draw(VornQtGDIPainter&, VornQtGDIRect)),
         SLOT(_CustomizedAdditionalDrawOneDayHistoryMin(VornQtGDIPainter&, VornQtGDIRect)));
}

// First step of the chain, run from the constructor and again when the quote socket comes up if
// the first try could not be sent.
void VornQtBridgeDataAndMinuteUI::RequestStaticOfDay()
{
    // Drops the wait for the socket before trying again. Otherwise the old connection would stay
    // beside a new one, and each later reconnect would start the chain over. On the first call the
    // handle is empty and this does nothing.
    QObject::disconnect(staticRetry);
    if (!dataCenter)
        return;
    const VornQtQutoteDataCenterRequestInfo request =
        dataCenter->RequestStatic(market, instrument, Quote::SubNone);
    // An id other than 0 means the request is under way. The wait is set up just for the case of
    // id 0 with the socket down; with the socket up, an id of 0 leads to no retry.
    if (request.reqID != 0 || dataCenter->IsSocketConnected())
        return;
    // Nothing goes out before the quote socket is up; the chain then starts with it.
    staticRetry = connect(dataCenter, &VornQtQuoteDataCenter::Signal_Vorn_QuoteDataCenter_ConnectToServer, this,
                          [this] { RequestStaticOfDay(); });
}

void VornQtBridgeDataAndMinuteUI::_ReceiveStatic(VornQtDataModuleQuoteResponseStatic* reply,
                                                 VornQtQutoteDataCenterResponseInfo info)
{
    if (debugInfo)
        qDebug("VornQtBridgeDataAndMinuteUI: Receive Static Data: market=%s, instrument=%s", info.exchange.c_str(),
               info.code.c_str());
    // Answers are matched by instrument, not by request id, so a static answer that someone else
    // asked for also passes if it names the chart's instrument.
    if (!reply || !dataSource || !IsChartInstrument(info.exchange, info.code))
        return;
    if (reply->GetResponseContentList().empty())
        return;
    // A first record of another kind writes nothing, yet the chain goes on; an empty reply has
    // already ended it above.
    if (const auto* record = FirstRecordOf<Replies::VornQtDataModuleQuoteResponseStaticContent>(*reply))
        WriteStatic(dataSource->staticData, *record, VornQtBridgeMinuteType_OneDay);
    if (dataCenter)
        dataCenter->GetOneDayHistoryStatistic(market, instrument, tradingDay, VornQtQuoteTypeHistory);
}

// Second step: takes the day's reference prices, then asks for the minutes. WriteStatic sets
// neither the previous close nor the previous settlement, so they have to be in place here before
// the minutes are handed to the chart.
void VornQtBridgeDataAndMinuteUI::_ReceiveOneDayHistoryStatistic(
    VornQtQuoteDataCenterDataCacheOneDayHisStatisticInfo info, VornQtDataModuleQuoteResponseStatistics* reply)
{
    DebugOneDay(debugInfo, "Receive OneDayHistoryStatisticData", info);
    // An answer asked for another day is another bridge's.
    if (!reply || !dataSource || info.tradingDay != tradingDay || !IsChartInstrument(info.market, info.instrument))
        return;
    // An empty reply, or a first record of another kind, skips this block but still leads to the
    // minutes request; the chart then gets its minutes without reference prices from this step.
    if (const auto* record = FirstRecordOf<Replies::VornQtDataModuleQuoteResponseStatisticsContent>(*reply)) {
        // Statistics of another day end the chain.
        if (!IsOfDay(record->GetTradingDay(), tradingDay))
            return;
        dataSource->dynamicData.tradingDay = record->GetTradingDay();
        dataSource->staticData.preClosePrice = record->GetPreClosePrice();
        dataSource->staticData.preSettlementPrice = record->GetPreSettlementPrice();
    }
    if (dataCenter)
        dataCenter->GetOneDayHistoryMin(market, instrument, tradingDay, VornQtQuoteTypeHistory);
}

// Logs and sends nothing further, so the minutes are not requested after a timeout. The failure
// slot below behaves the same way.
void VornQtBridgeDataAndMinuteUI::_GetOneDayHistoryStatisticTimeout(
    VornQtQuoteDataCenterDataCacheOneDayHisStatisticInfo info)
{
    DebugOneDay(debugInfo, "Get OneDayHistoryStatisticData Timout", info);
}

void VornQtBridgeDataAndMinuteUI::_GetOneDayHistoryStatisticFailed(
    VornQtQuoteDataCenterDataCacheOneDayHisStatisticInfo info, std::string)
{
    DebugOneDay(debugInfo, "Get OneDayHistoryStatisticData Failed", info);
}

// Last step: replaces the held minutes, derives the day's closing state from them and shows the
// result. The instrument is compared with the bridge's own members here, not through the chart.
void VornQtBridgeDataAndMinuteUI::_ReceiveOneDayHistoryMin(VornQtQuoteDataCenterDataCacheOneDayHisMinInfo info,
                                                           VornQtDataModuleQuoteResponseMin* reply)
{
    DebugOneDay(debugInfo, "Receive OneDayHistoryMinData", info);
    if (!reply || !dataSource || info.market != market || info.instrument != instrument
        || info.tradingDay != tradingDay)
        return;
    const auto items = reply->GetResponseContentList();
    // No minutes, or minutes of another day: what the chart shows stays.
    if (items.empty())
        return;
    // Just the first record is checked for kind and day; it stands for the whole reply.
    const auto* first = dynamic_cast<const MinContent*>(items.front());
    if (!first || !IsOfDay(first->GetTradingDay(), tradingDay))
        return;
    auto& current = dataSource->minuteData.currentItems;
    // Cleared so that a repeated answer replaces the minutes instead of appending them a second
    // time.
    current.clear();
    // A later record of another kind casts to null and becomes a minute of zeros, so the list
    // keeps one item per record.
    for (const auto* item : items)
        current.push_back(MinuteItemOf(dynamic_cast<const MinContent*>(item)));
    // The list cannot be empty here, since an empty reply returned above. Volume and amount are
    // taken from the last minute as the day's totals, not summed: if it holds 120000, the head
    // shows the volume 120000. The amount loses its fraction, 1234.9 becoming 1234.
    const VornQtUIComponentInstrumentMinuteDataItem& last = current.back();
    dataSource->dynamicData.latestPrice = last.price;
    dataSource->dynamicData.volume = last.volume;
    dataSource->dynamicData.amount = WholeAmount(last.amount);
    HandToChart();
}

// Logs without asking again; the data source and the chart are left as they were. The same holds
// for the failure slot below.
void VornQtBridgeDataAndMinuteUI::_GetOneDayHistoryMinTimeout(VornQtQuoteDataCenterDataCacheOneDayHisMinInfo info)
{
    DebugOneDay(debugInfo, "Get OneDayHistoryMinData Timout", info);
}

void VornQtBridgeDataAndMinuteUI::_GetOneDayHistoryMinFailed(VornQtQuoteDataCenterDataCacheOneDayHisMinInfo info,
                                                             std::string)
{
    DebugOneDay(debugInfo, "Get OneDayHistoryMinData Failed", info);
}

// Draws the head from left to right while the chart paints, with `x` as the running left edge.
// Each part that is switched off takes no room, so the following ones move up.
void VornQtBridgeDataAndMinuteUI::_CustomizedAdditionalDrawOneDayHistoryMin(VornQtGDIPainter& painter,
                                                                            VornQtGDIRect rect)
{
    if (!chart || !dataSource)
        return;
    const VornQtUIComponentMinuteTrendAppearance& look = chart->appearance;
    if (!look.showHead || look.headHeight <= 0)
        return;
    // The previous close is what close, high and low are each compared with to pick their text
    // look.
    const double reference = chart->GetPreClosePrice();
    const double close = chart->GetLatestPrice();
    const double high = chart->GetHighestPrice();
    const double low = chart->GetLowestPrice();
    const double top = rect.GetTop();
    const double height = look.headHeight;
    double x = chart->GetHeadCustomizedDrawLeft() + headStartGap;
    // Prices of a past day always show two decimals.
    auto labelled = [&](const char* label, const std::string& value, const VornQtGDITextElementAppearance& valueLook) {
        // With x at 100, a label 30 wide and a value 40 wide, the default gaps put the value at
        // 133 and the next item at 188. An empty text has width 0, but its gap is still added.
        x += DrawItem(painter, label, x, top, height, labelText) + labelGap;
        x += DrawItem(painter, value, x, top, height, valueLook) + itemGap;
    };
    if (showDate) {
        // The converter is given a signed time, so a day beyond its range is held at the maximum
        // instead of wrapping to a negative one.
        const long long day = tradingDay > static_cast<unsigned long long>(LLONG_MAX) ? LLONG_MAX
                                                                                      : static_cast<long long>(tradingDay);
        // The zone decides which date appears: a day that starts at midnight in UTC+8 is still
        // 16:00 of the day before in UTC.
        x += DrawItem(painter,
                      Convertor::GetTimeStringFromTimeStamp(day, VornQtFinanceTimeFormatDate,
                                                            VornQtFinanceDateSperatorFormatDash,
                                                            dataSource ? dataSource->staticData.timeZone : QTimeZone()),
                      x, top, height, dateText)
            + itemGap;
    }
    if (showClose)
        labelled("收盘:", Convertor::GetDoubleStringFromDoubleValue(close, 2, false), ValueText(close, reference));
    // Uses the close's look, since the change has the same sign as the close's distance from the
    // reference.
    if (showChange)
        labelled("涨跌幅:", Convertor::GetIncreasePercentageString(reference, close, 2, false),
                 ValueText(close, reference));
    if (showHigh)
        labelled("最高:", Convertor::GetDoubleStringFromDoubleValue(high, 2, false), ValueText(high, reference));
    if (showLow)
        labelled("最低:", Convertor::GetDoubleStringFromDoubleValue(low, 2, false), ValueText(low, reference));
    // Drawn without `labelled`, because it ends the row and does not move `x` past its value. An
    // item added after it would first have to add that width and the gap.
    if (showVolume) {
        x += DrawItem(painter, "成交:", x, top, height, labelText) + labelGap;
        DrawItem(painter, Convertor::GetVolumeString(dataSource->dynamicData.volume, 2), x, top, height,
                 volumeValueText);
    }
}
