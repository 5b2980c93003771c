#pragma once

#include "FuturesDecimals.h"
#include "VornQtBridgeMinuteType.h"
#include "VexaDataModuleQuoteDefine.h"
#include "VornQtDataModuleQuoteResponseDyna.h"
#include "VornQtDataModuleQuoteResponseKLine.h"
#include "VornQtDataModuleQuoteResponseMin.h"
#include "VornQtDataModuleQuoteResponseStatic.h"
#include "VornQtDataModuleResponseQuoteBase.h"
#include "VornQtUIComponentInstrumentKLineDataItem.h"
#include "VornQtUIComponentInstrumentMinuteData.h"
#include "VornQtUIComponentInstrumentMinuteDataItem.h"
#include "VornQtUIComponentInstrumentStaticData.h"

#include <QtDebug>

#include <cmath>
#include <limits>
#include <list>
#include <set>
#include <vector>

// Reading quote replies into the chart's records; internal to the bridge and the multi-chart
// component's K-line feeder.
namespace VornQtBridgeQuoteRecords {

using ContentBase = Tavrel::DataModuleQt::VornQtDataModuleResponseQuoteContentBase;
using MinContent = Tavrel::DataModuleQt::VornQtDataModuleQuoteResponseMinContent;
using KLineContent = Tavrel::DataModuleQt::VornQtDataModuleQuoteResponseKLineContent;
using DynaContent = Tavrel::DataModuleQt::VornQtDataModuleQuoteResponseDynaContent;

// The reply's records of one kind, in reply order; records of another kind are skipped.
template <class Content>
std::vector<const Content*> RecordsOf(const Tavrel::DataModuleQt::VornQtDataModuleResponseQuoteBase& reply)
{
    std::vector<const Content*> records;
    for (const ContentBase* item : reply.GetResponseContentList())
        if (const auto* record = dynamic_cast<const Content*>(item))
            records.push_back(record);
    return records;
}

// The first record, when it is present and of the kind.
template <class Content>
const Content* FirstRecordOf(const Tavrel::DataModuleQt::VornQtDataModuleResponseQuoteBase& reply)
{
    const auto items = reply.GetResponseContentList();
    return items.empty() ? nullptr : dynamic_cast<const Content*>(items.front());
}

// A turnover as the whole number the snapshot keeps: truncated, and 0 for what is not a
// number or below 0, the largest value for what does not fit.
inline long long WholeAmount(double amount)
{
    if (!(amount > 0))
        return 0;
    if (amount >= 9.2233720368547758e18)
        return std::numeric_limits<long long>::max();
    return static_cast<long long>(amount);
}

// One minute of the chart; without a record, a minute of zeros.
inline VornQtUIComponentInstrumentMinuteDataItem MinuteItemOf(const MinContent* record)
{
    VornQtUIComponentInstrumentMinuteDataItem item;
    if (!record)
        return item;
    item.tradingDay = record->GetTradingDay();
    item.time = record->GetTime();
    item.price = record->GetPrice();
    item.volume = record->GetVolume();
    item.amount = record->GetAmount();
    item.tickCount = record->GetTickCount();
    item.innerVolume = record->GetInner();
    item.outerVolume = record->GetOutter();
    return item;
}

// A new trading day: the minutes of earlier days go (those of the new day that came before
// the news of it stay), and so do the earlier days held, which lay before the old day.
inline void StartTradingDay(VornQtUIComponentInstrumentMinuteData& minutes, long long day)
{
    minutes.currentItems.remove_if(
        [day](const VornQtUIComponentInstrumentMinuteDataItem& item) { return item.tradingDay < day; });
    minutes.historyItems.clear();
}

// Takes a reply of consecutive minutes into the day's: minutes of a later trading day start
// that day, and the reply replaces what is held from its first minute on. True when a new
// trading day began.
inline bool MergeMinutes(VornQtUIComponentInstrumentMinuteData& minutes, const std::vector<const MinContent*>& records)
{
    if (records.empty())
        return false;
    auto& current = minutes.currentItems;
    const long long day = records.front()->GetTradingDay();
    const bool newDay = !current.empty() && day > current.back().tradingDay;
    if (newDay)
        StartTradingDay(minutes, day);
    const long long first = records.front()->GetTime();
    while (!current.empty() && current.back().time >= first)
        current.pop_back();
    for (const MinContent* record : records)
        current.push_back(MinuteItemOf(record));
    return newDay;
}

// The snapshot is the latest state of the current minute: between the minute's own pushes
// its price, and its day totals where they run on from the minute's, are the minute's. A
// snapshot of another day, of an earlier minute (late on the wire), or of a later minute
// whose push is still to come, is left out.
inline void FoldIntoCurrentMinute(VornQtUIComponentInstrumentMinuteData& minutes, long long tradingDay,
                           const DynaContent& record)
{
    if (minutes.currentItems.empty() || !(record.GetLastPrice() > 0))
        return;
    VornQtUIComponentInstrumentMinuteDataItem& current = minutes.currentItems.back();
    const long long day = record.GetTradingDay() != 0 ? record.GetTradingDay() : tradingDay;
    const long long time = record.GetTime();
    if (day != current.tradingDay || (time != 0 && (time < current.time || time >= current.time + 60)))
        return;
    current.price = record.GetLastPrice();
    if (record.GetVolume() >= current.volume && record.GetAmount() >= current.amount) {
        current.volume = record.GetVolume();
        current.amount = record.GetAmount();
    }
}

// One bar of the chart from a K-line record.
inline VornQtUIComponentInstrumentKLineDataItem KLineItemOf(const KLineContent& record)
{
    VornQtUIComponentInstrumentKLineDataItem item;
    item.tradingDay = record.GetTradingDay();
    item.time = record.GetTime();
    item.openPrice = record.GetOpenPrice();
    item.highestPrice = record.GetHighestPrice();
    item.lowestPrice = record.GetLowestPrice();
    item.closePrice = record.GetClosePrice();
    item.volume = record.GetVolume();
    item.amount = record.GetAmount();
    return item;
}

// Bars of a day or longer are told apart by their trading day, shorter ones by their time.
inline bool IsByTradingDay(int period)
{
    namespace Quote = Tavrel::DataModule::Quote;
    return period == Quote::Day || period == Quote::Week || period == Quote::Month || period == Quote::Year;
}

inline int TradingDayCount(const std::vector<const MinContent*>& records)
{
    std::set<long long> days;
    for (const MinContent* record : records)
        days.insert(record->GetTradingDay());
    return static_cast<int>(days.size());
}

// The first record of the newest `most` trading days of records held oldest day first.
inline std::vector<const MinContent*>::const_iterator FirstOfNewestDays(const std::vector<const MinContent*>& records,
                                                                         int most)
{
    auto first = records.begin();
    for (int skip = TradingDayCount(records) - most; skip > 0 && first != records.end(); --skip) {
        const long long day = (*first)->GetTradingDay();
        while (first != records.end() && (*first)->GetTradingDay() == day)
            ++first;
    }
    return first;
}

// Writes a static record as the intraday session and the one-day kind take it; the pre- and
// post-market sessions have fixed trading periods.
inline void WriteStatic(VornQtUIComponentInstrumentStaticData& data,
                        const Tavrel::DataModuleQt::VornQtDataModuleQuoteResponseStaticContent& record,
                        VornQtBridgeMinuteType type)
{
    data.instrumentCode = record.GetInstrumentID();
    data.instrumentName = record.GetInstrumentName();
    data.instrumentType = 2;
    // A future's chart is written in whole steps, as its quote lines are.
    data.priceDecimalCount = PriceDecimals(QString::fromStdString(record.GetExchangeID()), record.GetMinPriceChange());
    data.tradeTimeList.clear();
    switch (type) {
    case VornQtBridgeMinuteType_PreMarket:
        data.tradeTimeList = {400, 930};
        return;
    case VornQtBridgeMinuteType_PostMarket:
        data.tradeTimeList = {1600, 2000};
        return;
    default:
        break;
    }
    if (const auto* tradeTime = record.GetTradeTime()) {
        const std::list<int64_t> periods = tradeTime->GetDurationList();
        data.tradeTimeList.assign(periods.begin(), periods.end());
    }
    if (data.tradeTimeList.empty())
        qWarning("VornQtBridgeDataAndMinuteUI: the static data of %s names no trading periods; its minutes "
                 "cannot be laid out",
                 data.instrumentCode.c_str());
}

} // namespace VornQtBridgeQuoteRecords
