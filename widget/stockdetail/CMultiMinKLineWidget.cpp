/*
 * Turns requests for several charts into page steps, and page steps into charts. The hub's switch
 * signal only makes a step through CStepManager; charts are built or given another period when
 * ApplyPageConf is handed a multi-chart page conf. A double click goes the other way: it makes the
 * clicked instrument the current one and steps to the single-chart page. Both directions rest on
 * one table that pairs tool bar indexes with period types. The instrument kind arrives by a
 * CGlobalVar signal and decides which periods a multi-period view shows.
 */
#include "CMultiMinKLineWidget.h"

#include "CGlobalSignal.h"
#include "CGlobalVar.h"
#include "CInstrumentListCenter.h"
#include "CMarketTime.h"
#include "CQuoteCenterAPI.h"
#include "KestConfig.h"

#include <iterator>

namespace {

using Period = Tavrel::DataModule::Quote::VexaDataModuleQuotePeriodType;

// Period index of the tool bar -> quote period type; index 0 is the minute chart.
constexpr Period kPeriodOfIndex[] = {Period::Min1,  Period::Min1, Period::Min5,  Period::Min15, Period::Min30,
                                     Period::Min60, Period::Day,  Period::Week, Period::Month, Period::Year};

constexpr int kMultiChartPage = 3;
constexpr int kSingleChartPage = 1;

} // namespace

CMultiMinKLineWidget::CMultiMinKLineWidget(QWidget* parent)
    : VornQtMultiMinKLineComponent(GetQuoteAPI()->GetQuoteDataCenter(), parent)
{
    SetTimeZoneOf([](const std::string& exchange) {
        return CMarketTime::TimeZone(CMarketTime::ZoneOf(QString::fromStdString(exchange)));
    });
    // The kind is known only through this signal: until it first fires, m_instrumentType keeps
    // INSTRUMENT_US and its eight periods. With this as the context object, Qt drops the
    // connection when the widget dies, so the lambda cannot write into a destroyed one.
    connect(CGlobalVar::GetInstance(), &CGlobalVar::Signal_ChangeMarketEnum, this,
            [this](EInstrumentType type) { m_instrumentType = type; });
    connect(CGlobalSignal::GetInstance(), &CGlobalSignal::Signal_SwitchMultiColumn, this,
            &CMultiMinKLineWidget::sltSwitchMultiColumn);
    connect(this, &VornQtMultiMinKLineComponent::Signal_VornQtMultiMinKLineComponent_ItemMouseDoubleClicked, this,
            &CMultiMinKLineWidget::sltItemMouseDoubleClicked);
    connect(CGlobalVar::GetInstance(), &CGlobalVar::changeColorMode, this, &CMultiMinKLineWidget::ApplyColorMode);
    // The signal reports later changes only, so the present mode is applied once by hand.
    ApplyColorMode();
}

void CMultiMinKLineWidget::sltSwitchMultiColumn(EMultiContentType content, EColumnPeriodType change,
                                                EMultiColumnType columnType)
{
    CStepManager::GetInstance()->GoStep(PageConf{kMultiChartPage, 0, content, change, columnType, 5});
}

void CMultiMinKLineWidget::ApplyPageConf(const PageConf& conf)
{
    // A period change must carry a column type too, although only a build uses its value; without
    // one the step is dropped here.
    if (conf.pageType != kMultiChartPage || conf.columnType == MultiColumn_None)
        return;
    if (conf.columnPeriodType == ColumnPeriod_Build)
        BuildCharts(conf.contentType, conf.columnType);
    else if (conf.columnPeriodType == ColumnPeriod_Change)
        ChangeChartsPeriod(conf.contentType, conf.period);
}

void CMultiMinKLineWidget::BuildCharts(int content, int columnType)
{
    const VornQtMultiMinKLineComponentDisplayStyle style = StyleOf(columnType);
    if (content == MultiContent_Periods) {
        const instrument_key& key = CGlobalVar::GetInstance()->GetInstrument();
        ConstructMultiPeriods(key.exchange.toStdString(), key.code.toStdString(), PeriodsOf(m_instrumentType),
                              style);
    } else if (content == MultiContent_Instruments) {
        std::vector<instrument_key> list;
        CInstrumentListCenter::GetInstance()->GetMultiMinKlineList(list);
        std::vector<std::string> exchanges;
        // The two lists run in parallel: entry i of both belongs to one instrument, so they must
        // be filled together and in the same order.
        std::vector<std::string> codes;
        for (const instrument_key& key : list) {
            exchanges.push_back(key.exchange.toStdString());
            codes.push_back(key.code.toStdString());
        }
        ConstructMultiInstruments(std::move(exchanges), std::move(codes), style);
    }
}

void CMultiMinKLineWidget::ChangeChartsPeriod(int content, int periodIndex)
{
    const PeriodType period = PeriodTypeOfIndex(periodIndex);
    // Indexes 0 and 1 both give Min1, so the kind tells them apart: 0 asks for the minute chart, 1
    // for the one-minute K-line, 6 for the day K-line. An index outside the table goes on as a
    // K-line of PeriodNotGiven.
    const VornQtMultiMinKLineComponentItemType kind =
        periodIndex == 0 ? VornQtMultiMinKLineComponentItemType_Minute : VornQtMultiMinKLineComponentItemType_KLine;
    if (content == MultiContent_Periods)
        ChangeMultiPeriodsSelectedItem(kind, period);
    else if (content == MultiContent_Instruments)
        ChangeMultiInstrumentsItems(kind, period);
}

void CMultiMinKLineWidget::ApplyColorMode()
{
    SetIsChineseSpecial(KestConfig::getInstance()->getColorMode() == QLatin1String("red_up"));
}

void CMultiMinKLineWidget::sltItemMouseDoubleClicked(VornQtMultiMinKLineComponentItemInfo info, int, int)
{
    // The instrument is set before the step, so it is already the current one when the
    // single-chart page is asked for.
    CGlobalVar::GetInstance()->SetInstrument(
        instrument_key(QString::fromStdString(info.exchange), QString::fromStdString(info.code), QString()));
    const int index = info.itemType == VornQtMultiMinKLineComponentItemType_Minute ? 0 : IndexOfPeriodType(info.period);
    CStepManager::GetInstance()->GoStep(
        PageConf{kSingleChartPage, index, MultiContent_None, ColumnPeriod_None, MultiColumn_None, 5});
}

CMultiMinKLineWidget::PeriodType CMultiMinKLineWidget::PeriodTypeOfIndex(int index)
{
    if (index < 0 || index >= static_cast<int>(std::size(kPeriodOfIndex)))
        return Period::PeriodNotGiven;
    return kPeriodOfIndex[index];
}

// The types at indexes 1 to 9 are distinct, so these indexes survive the trip through
// PeriodTypeOfIndex and back, while 0 comes back as 1. Callers that mean the minute chart have to
// pick it out themselves.
int CMultiMinKLineWidget::IndexOfPeriodType(int period)
{
    // Index 0 shares its type with index 1; the K-line tab is the one a type stands for.
    for (int index = 1; index < static_cast<int>(std::size(kPeriodOfIndex)); ++index) {
        if (kPeriodOfIndex[index] == period)
            return index;
    }
    return 0;
}

std::vector<CMultiMinKLineWidget::PeriodType> CMultiMinKLineWidget::PeriodsOf(EInstrumentType type)
{
    switch (type) {
    case INSTRUMENT_OTHER:
    case INSTRUMENT_SHA:
    case INSTRUMENT_SZA:
        // This group goes without Min30 and so has seven periods; the next one has all eight.
        return {Period::Min1, Period::Min5, Period::Min15, Period::Min60, Period::Day, Period::Week, Period::Month};
    case INSTRUMENT_US:
    case INSTRUMENT_HK:
    case INSTRUMENT_UNUSED:
    case INSTRUMENT_FUTURES:
        return {Period::Min1,  Period::Min5, Period::Min15, Period::Min30,
                Period::Min60, Period::Day,  Period::Week,  Period::Month};
    default:
        return {};
    }
}

VornQtMultiMinKLineComponentDisplayStyle CMultiMinKLineWidget::StyleOf(int columnType)
{
    switch (columnType) {
    case MultiColumn_Four:
        return VornQtMultiMinKLineComponentDisplayStyle_Four;
    case MultiColumn_Six:
        return VornQtMultiMinKLineComponentDisplayStyle_Six;
    case MultiColumn_Nine:
        return VornQtMultiMinKLineComponentDisplayStyle_Nine;
    default:
        return VornQtMultiMinKLineComponentDisplayStyle_None;
    }
}
