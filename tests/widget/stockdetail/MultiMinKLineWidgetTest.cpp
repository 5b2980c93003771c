/*
 * Exercises the grid of small charts: which charts a page step builds, how the period step changes
 * them and how a double click leads back to the single-chart page. Tests drive the view mostly
 * through ApplyPageConf and read the result from its cells. Page steps, the current instrument and
 * the watch list live in singletons shared by the tests, so each test sets the ones it depends on.
 */
#include "CGlobalSignal.h"
#include "CGlobalVar.h"
#include "CInstrumentListCenter.h"
#include "CMultiMinKLineWidget.h"
#include "CStepManager.h"
#include "QuoteApiLoopback.h"
#include "VornQtMultiMinKLineComponentCell.h"
#include "VornQtUIComponentMarketTrend.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Period = Tavrel::DataModule::Quote::VexaDataModuleQuotePeriodType;

// The view over the quote library's entry object, whose data center talks to the loopback
// quote server.
class MultiChartView : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The first call creates the shared loopback, which has to be there before the connection
        // is awaited.
        QuoteCenterTest::QuoteApiLoopback::Instance();
        ASSERT_TRUE(QuoteCenterTest::QuoteApiLoopback::WaitConnected());
        view = std::make_unique<CMultiMinKLineWidget>();
        view->resize(960, 600);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }

    void TearDown() override
    {
        // Release runs while the view is still alive, before the pointer is reset.
        view->Release(false);
        view.reset();
    }

    // Skips empty cells, so the index of an item matches its cell only as long as no empty cell
    // comes before it.
    std::vector<VornQtMultiMinKLineComponentItemInfo> Items() const
    {
        std::vector<VornQtMultiMinKLineComponentItemInfo> items;
        for (VornQtMultiMinKLineComponentCell* cell : view->GetCells())
            if (!cell->IsEmpty())
                items.push_back(cell->GetItemInfo());
        return items;
    }

    // As a user does it: on the chart inside the cell.
    static void DoubleClick(VornQtMultiMinKLineComponentCell* cell)
    {
        // The event is sent to the chart and not to the cell, so the test also covers the way from
        // the inner widget up to the view.
        QWidget* chart = cell->GetChart();
        QTest::mouseDClick(chart, Qt::LeftButton, Qt::NoModifier, chart->rect().center());
    }

    std::unique_ptr<CMultiMinKLineWidget> view;
};

TEST_F(MultiChartView, MultiPeriodChartsFollowTheInstrumentKind)
{
    // The two mainland exchanges list seven K-line periods and the Hong Kong and US ones eight,
    // the extra being 5. The sector has the minute chart alone.
    const struct
    {
        const char* exchange;
        const char* code;
        std::vector<int> periods; // the K-line charts after the minute chart
    } cases[] = {
        {"SH", "600000", {1, 3, 4, 6, 10, 11, 12}},
        {"SZ", "000002", {1, 3, 4, 6, 10, 11, 12}},
        {"NASDAQ", "AAPL", {1, 3, 4, 5, 6, 10, 11, 12}},
        {"HKSE", "0700", {1, 3, 4, 5, 6, 10, 11, 12}},
        {"HKSECTOR", "BK1001", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.exchange);
        CGlobalVar::GetInstance()->SetInstrument(instrument_key(c.exchange, c.code));
        std::vector<int> wanted(c.periods.begin(), c.periods.end());
        std::vector<int> listed;
        // The instrument is set first because the view builds its charts for the current one. Nine
        // columns leave room for the longest list, one minute chart and eight K-lines.
        view->ApplyPageConf(PageConf{3, 0, MultiContent_Periods, ColumnPeriod_Build, MultiColumn_Nine, 5});
        std::vector<VornQtMultiMinKLineComponentItemInfo> items = Items();
        // For AAPL this is 1 + 8 = 9 charts, for 600000 it is 1 + 7 = 8, and for BK1001 it is 1.
        ASSERT_EQ(items.size(), 1 + c.periods.size());
        EXPECT_EQ(items[0].itemType, VornQtMultiMinKLineComponentItemType_Minute);
        EXPECT_EQ(items[0].exchange, c.exchange);
        EXPECT_EQ(items[0].code, c.code);
        // Starts at 1 because the minute chart in place 0 isn't part of the expected period list.
        for (std::size_t i = 1; i < items.size(); ++i)
            listed.push_back(items[i].period);
        EXPECT_EQ(listed, wanted);
    }
    EXPECT_EQ(view->GetDisplayStyle(), VornQtMultiMinKLineComponentDisplayStyle_Nine);
}

TEST_F(MultiChartView, StepsWithoutAChartCountOrOfOtherPagesBuildNothing)
{
    CGlobalVar::GetInstance()->SetInstrument(instrument_key("HKSE", "0700"));
    // The first step has the right page but no chart count, the second a count but page type 1.
    // Neither may build a chart.
    view->ApplyPageConf(PageConf{3, 0, MultiContent_Periods, ColumnPeriod_Build, MultiColumn_None, 5});
    view->ApplyPageConf(PageConf{1, 0, MultiContent_Periods, ColumnPeriod_Build, MultiColumn_Four, 5});
    EXPECT_TRUE(Items().empty());
    EXPECT_EQ(view->GetDisplayStyle(), VornQtMultiMinKLineComponentDisplayStyle_None);

    // The same view accepts a complete step afterwards, so the ignored steps leave it usable.
    view->ApplyPageConf(PageConf{3, 0, MultiContent_Periods, ColumnPeriod_Build, MultiColumn_Six, 5});
    EXPECT_EQ(Items().size(), 6u);
    EXPECT_EQ(view->GetDisplayStyle(), VornQtMultiMinKLineComponentDisplayStyle_Six);
}

TEST_F(MultiChartView, TheHubsRequestBecomesAMultiChartStep)
{
    QSignalSpy steps(CStepManager::GetInstance(), &CStepManager::Signal_StepChange);
    // The request comes through the global signal alone, with no direct call to the view. Exactly
    // one page step must follow, with page type 3 and the request's three values carried over.
    emit CGlobalSignal::GetInstance()->Signal_SwitchMultiColumn(MultiContent_Instruments, ColumnPeriod_Change,
                                                                 MultiColumn_Nine);
    ASSERT_EQ(steps.size(), 1);
    EXPECT_EQ(steps[0][0].value<PageConf>(),
              (PageConf{3, 0, MultiContent_Instruments, ColumnPeriod_Change, MultiColumn_Nine, 5}));
}

// "多股同列" on a watch-list row fills the multi-chart list from that row on.
TEST_F(MultiChartView, MultiInstrumentChartsComeFromTheChosenRowAndChangePeriodTogether)
{
    CInstrumentListCenter* lists = CInstrumentListCenter::GetInstance();
    // Six rows are added so that four remain from row 2 on, even if the list was empty before.
    const std::vector<instrument_key> added = {
        {"HKSE", "0001"}, {"HKSE", "0005"}, {"NASDAQ", "AAPL"}, {"SH", "600000"}, {"HKSE", "0700"}, {"NYSE", "IBM"}};
    for (const instrument_key& key : added)
        lists->AddOneOptional(key);
    std::vector<instrument_key> rows;
    // The list's own order is read back instead of assuming the order of adding, since the
    // expected charts depend on the row positions.
    ASSERT_TRUE(lists->GetInstrument(Market::OPTIONAL_ALL, rows));
    ASSERT_GE(rows.size(), 6u);
    // Row 2 is the chosen row, so the charts must show rows 2, 3, 4 and 5.
    lists->UpdateMultiMinKlineList(Market::OPTIONAL_ALL, 2);
    CGlobalSignal::GetInstance()->SetMultiContentType(MultiContent_Instruments);
    CGlobalSignal::GetInstance()->SwitchMultiColumn(MultiContent_Instruments);
    // The step made by the switch above is applied by hand from the step manager.
    view->ApplyPageConf(CStepManager::GetInstance()->GetCurStep());

    std::vector<VornQtMultiMinKLineComponentItemInfo> items = Items();
    ASSERT_EQ(items.size(), 4u);
    for (std::size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(items[i].exchange, rows[2 + i].exchange.toStdString());
        EXPECT_EQ(items[i].code, rows[2 + i].code.toStdString());
        EXPECT_EQ(items[i].itemType, VornQtMultiMinKLineComponentItemType_Minute);
    }

    // The tool bar's period step: "年K" asks for year K-lines, "分时" for minute charts.
    const struct
    {
        int index;
        int kind;
        int period;
    } changes[] = {{9, VornQtMultiMinKLineComponentItemType_KLine, Period::Year},
                   {0, VornQtMultiMinKLineComponentItemType_Minute, Period::Min1},
                   {6, VornQtMultiMinKLineComponentItemType_KLine, Period::Day}};
    // The same four charts are switched in turn. Index 9 makes them all year K-lines, 0 all minute
    // charts with period Min1, and 6 all day K-lines.
    for (const auto& c : changes) {
        SCOPED_TRACE(c.index);
        view->ApplyPageConf(PageConf{3, c.index, MultiContent_Instruments, ColumnPeriod_Change, MultiColumn_Four, 5});
        for (const VornQtMultiMinKLineComponentItemInfo& item : Items()) {
            EXPECT_EQ(item.itemType, c.kind);
            EXPECT_EQ(item.period, c.period);
        }
    }

    // A double click on the second day chart shows its instrument on the single-chart page.
    QSignalSpy steps(CStepManager::GetInstance(), &CStepManager::Signal_StepChange);
    // The list starts at row 2, so cell 1 shows rows[3]. The last change left the charts on index
    // 6, which is the period the single-chart step must carry.
    DoubleClick(view->GetCells()[1]);
    ASSERT_EQ(steps.size(), 1);
    EXPECT_EQ(steps[0][0].value<PageConf>(), (PageConf{1, 6, 2, 2, 3, 5}));
    EXPECT_EQ(CGlobalVar::GetInstance()->GetInstrument(), instrument_key(rows[3].exchange, rows[3].code));

    // The watch list is shared, so the rows added here are taken out again.
    for (const instrument_key& key : added)
        lists->DelOneOptional(key);
}

// Goes the opposite way from building: a chart's kind and period must lead back to the tab that
// shows it.
TEST_F(MultiChartView, ADoubleClickReturnsToTheChartsPeriodTab)
{
    CGlobalVar::GetInstance()->SetInstrument(instrument_key("HKSE", "0700"));
    view->ApplyPageConf(PageConf{3, 0, MultiContent_Periods, ColumnPeriod_Build, MultiColumn_Nine, 5});
    const QList<VornQtMultiMinKLineComponentCell*> cells = view->GetCells();
    const struct
    {
        const char* what;
        int kind;
        int period;
        int index;
    } cases[] = {{"day K-line", VornQtMultiMinKLineComponentItemType_KLine, Period::Day, 6},
                 {"one-minute K-line", VornQtMultiMinKLineComponentItemType_KLine, Period::Min1, 1},
                 {"minute chart", VornQtMultiMinKLineComponentItemType_Minute, Period::Min1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        VornQtMultiMinKLineComponentCell* target = nullptr;
        // The kind has to be compared as well as the period, because the minute chart and the
        // one-minute K-line both have period Min1.
        for (VornQtMultiMinKLineComponentCell* cell : cells)
            if (!cell->IsEmpty() && cell->GetItemInfo().itemType == c.kind && cell->GetItemInfo().period == c.period)
                target = cell;
        ASSERT_NE(target, nullptr);
        // Moves the current instrument away from the charts' own. Only the double click can then
        // bring HKSE 0700 back.
        CGlobalVar::GetInstance()->SetInstrument(instrument_key("NASDAQ", "AAPL"));
        // A new spy for each case starts with no recorded steps, so the count of 1 belongs to this
        // double click.
        QSignalSpy steps(CStepManager::GetInstance(), &CStepManager::Signal_StepChange);
        DoubleClick(target);
        ASSERT_EQ(steps.size(), 1);
        // The one-minute K-line returns to tab 1 and the minute chart to tab 0, though they share
        // a period.
        EXPECT_EQ(steps[0][0].value<PageConf>(), (PageConf{1, c.index, 2, 2, 3, 5}));
        EXPECT_EQ(CGlobalVar::GetInstance()->GetInstrument(), instrument_key("HKSE", "0700"));
    }
}

// The mapping isn't a plain inverse. Tabs 0 and 1 both give Min1, but Min1 gives back 1, so the
// minute tab can't be recovered from the period alone.
TEST_F(MultiChartView, PeriodsMapBothWays)
{
    const struct
    {
        int index;
        Period period;
        int back;
    } cases[] = {{0, Period::Min1, 1},  {1, Period::Min1, 1},   {2, Period::Min5, 2},  {3, Period::Min15, 3},
                 {4, Period::Min30, 4}, {5, Period::Min60, 5},  {6, Period::Day, 6},   {7, Period::Week, 7},
                 {8, Period::Month, 8}, {9, Period::Year, 9},   {10, Period::PeriodNotGiven, 0},
                 {-1, Period::PeriodNotGiven, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(CMultiMinKLineWidget::PeriodTypeOfIndex(c.index), c.period);
        EXPECT_EQ(CMultiMinKLineWidget::IndexOfPeriodType(c.period), c.back);
    }
    // Min3 and Season are real periods without a tab, so they get the same 0 as PeriodNotGiven.
    EXPECT_EQ(CMultiMinKLineWidget::IndexOfPeriodType(Period::Min3), 0);
    EXPECT_EQ(CMultiMinKLineWidget::IndexOfPeriodType(Period::Season), 0);
}

} // namespace
