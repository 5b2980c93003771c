// The grids of the display styles and what the two constructs put in them.

#include "MultiChartFixture.h"

#include "VornQtUIComponentKLineTrend.h"
#include "VornQtUIComponentMinuteTrend.h"

#include <QApplication>
#include <QSet>

namespace MultiChartTesting {
namespace {

using Info = VornQtMultiMinKLineComponentItemInfo;

std::vector<std::string> Exchanges(size_t count)
{
    return std::vector<std::string>(count, "HKSE");
}

// The first count codes of the fixture, in its order. The count must not exceed the number of
// fixture codes, since the end iterator is not checked.
std::vector<std::string> Codes(size_t count)
{
    const std::vector<std::string>& all = FixtureCodes();
    return std::vector<std::string>(all.begin(), all.begin() + qint64(count));
}

TEST_F(MultiChartTest, StylesLayOutTheirGridsRowByRowOverTheWholeWidget)
{
    struct Case
    {
        VornQtMultiMinKLineComponentDisplayStyle style;
        int rows;
        int columns;
    };
    for (const Case c : {Case{VornQtMultiMinKLineComponentDisplayStyle_Four, 2, 2},
                         Case{VornQtMultiMinKLineComponentDisplayStyle_Six, 2, 3},
                         Case{VornQtMultiMinKLineComponentDisplayStyle_Nine, 3, 3}}) {
        SCOPED_TRACE(c.style);
        // Nine instruments are offered to every style, so the smaller grids also show that the
        // surplus is dropped: four places take the first four codes.
        component->ConstructMultiInstruments(Exchanges(9), Codes(9), c.style);
        QApplication::processEvents(); // the layout settles
        EXPECT_EQ(component->GetDisplayStyle(), c.style);
        const QList<VornQtMultiMinKLineComponentCell*> cells = component->GetCells();
        ASSERT_EQ(cells.size(), c.rows * c.columns);
        QSet<int> lefts;
        QSet<int> tops;
        QRect covered;
        for (int i = 0; i < cells.size(); ++i) {
            const QRect g = cells[i]->geometry();
            EXPECT_TRUE(cells[i]->isVisible());
            // Row by row: the place's row and column follow from its index.
            EXPECT_EQ(g.left(), cells[i % c.columns]->geometry().left()) << i;
            // Integer division and multiplication give the first index of the row. With three
            // columns, place 5 shares its left edge with place 2 (5 % 3) and its top with place 3
            // (5 / 3 * 3).
            EXPECT_EQ(g.top(), cells[i / c.columns * c.columns]->geometry().top()) << i;
            // One pixel of tolerance, because the size need not divide evenly: a width of 800 in
            // three columns gives 266 with two pixels left over.
            EXPECT_NEAR(g.width(), component->width() / c.columns, 1) << i;
            EXPECT_NEAR(g.height(), component->height() / c.rows, 1) << i;
            // The leading 1 is the minute chart kind, which goes with period 1; K-line charts
            // carry kind 2 and their own period.
            EXPECT_EQ(cells[i]->GetItemInfo(), (Info{1, "HKSE", Codes(9)[size_t(i)], 1})) << i;
            lefts << g.left();
            tops << g.top();
            // The union is a bounding rectangle, so comparing it with the widget's rect shows that
            // the grid reaches all four edges without a margin. Gaps between cells would show in
            // the size checks instead.
            covered |= g;
        }
        // Cells of one column share a left edge and cells of one row a top edge, so the sets hold
        // one entry per column and per row.
        EXPECT_EQ(lefts.size(), c.columns);
        EXPECT_EQ(tops.size(), c.rows);
        EXPECT_EQ(covered, component->rect());
        // Places of a larger grid before are gone.
        int shownCells = 0;
        for (auto* cell : component->findChildren<VornQtMultiMinKLineComponentCell*>())
            shownCells += cell->isVisible() ? 1 : 0;
        EXPECT_EQ(shownCells, cells.size());
    }
}

// Both constructs run for each value, and the style reported afterwards must be None rather than
// the number passed in.
TEST_F(MultiChartTest, StyleNoneAndUnknownStylesBuildNothing)
{
    for (const int style : {0, 4, -1}) {
        SCOPED_TRACE(style);
        component->ConstructMultiPeriods("HKSE", "00700", kHongKongPeriods,
                                         VornQtMultiMinKLineComponentDisplayStyle(style));
        component->ConstructMultiInstruments(Exchanges(4), Codes(4), VornQtMultiMinKLineComponentDisplayStyle(style));
        EXPECT_EQ(component->GetDisplayStyle(), VornQtMultiMinKLineComponentDisplayStyle_None);
        EXPECT_TRUE(component->GetCells().isEmpty());
        // Searches the child widgets as well as GetCells(), so a cell dropped from the list but
        // still on screen would be caught.
        for (auto* cell : component->findChildren<VornQtMultiMinKLineComponentCell*>())
            EXPECT_FALSE(cell->isVisible());
    }
    barrier();
    // No chart may be left subscribed by any of the six construct calls above.
    EXPECT_TRUE(liveSubscriptions().isEmpty()) << liveSubscriptions().values().join(", ").toStdString();
}

TEST_F(MultiChartTest, MultiPeriodsPutTheMinuteChartFirstThenTheListedPeriodsInOrder)
{
    // The minute chart, the shown periods and the empty places add up to the size of the grid, for
    // example 1 + 7 + 1 = 9 for the seven periods.
    struct Case
    {
        const char* what;
        std::vector<Period> periods;
        VornQtMultiMinKLineComponentDisplayStyle style;
        std::vector<int> shownPeriods; // K-line periods after the minute chart
        int emptyPlaces;
    };
    const std::vector<Case> cases = {
        {"eight periods fill nine places", kHongKongPeriods, VornQtMultiMinKLineComponentDisplayStyle_Nine,
         {1, 3, 4, 5, 6, 10, 11, 12}, 0},
        {"seven periods leave the last place empty", kShanghaiPeriods, VornQtMultiMinKLineComponentDisplayStyle_Nine,
         {1, 3, 4, 6, 10, 11, 12}, 1},
        {"four places take the first three", kHongKongPeriods, VornQtMultiMinKLineComponentDisplayStyle_Four,
         {1, 3, 4}, 0},
        {"no K-line period is left out", {Period(0), Quote::Day, Period(16)},
         VornQtMultiMinKLineComponentDisplayStyle_Four, {10}, 2},
        {"an empty list gives the minute chart alone", {}, VornQtMultiMinKLineComponentDisplayStyle_Six, {}, 5},
    };
    // The cases run on the same component, so each construct also has to replace what the one
    // before it built.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        component->ConstructMultiPeriods("HKSE", "00700", c.periods, c.style);
        const QList<VornQtMultiMinKLineComponentCell*> cells = component->GetCells();
        ASSERT_EQ(size_t(cells.size()), 1 + c.shownPeriods.size() + size_t(c.emptyPlaces));
        EXPECT_EQ(cells[0]->GetItemInfo(), (Info{1, "HKSE", "00700", 1}));
        EXPECT_TRUE(qobject_cast<VornQtUIComponentMinuteTrend*>(cells[0]->GetChart()));
        for (size_t i = 0; i < c.shownPeriods.size(); ++i) {
            // Shifted by one because the minute chart holds place 0.
            VornQtMultiMinKLineComponentCell* cell = cells[int(i + 1)];
            EXPECT_EQ(cell->GetItemInfo(), (Info{2, "HKSE", "00700", c.shownPeriods[i]})) << i;
            // Fatal, because the next lines dereference the chart.
            ASSERT_TRUE(KLineChartOf(cell)) << i;
            // Asks the chart itself, since the cell's item info could be right while the chart
            // shows another period.
            EXPECT_EQ(int(KLineChartOf(cell)->GetCurrentPeriod()), c.shownPeriods[i]);
            EXPECT_EQ(KLineChartOf(cell)->GetCurrentInstrumentCode(), "00700");
        }
        // Places without a chart come last and stay visible, so the grid keeps its shape.
        for (int i = 1 + int(c.shownPeriods.size()); i < cells.size(); ++i) {
            EXPECT_TRUE(cells[i]->IsEmpty()) << i;
            EXPECT_TRUE(cells[i]->isVisible()) << i;
        }
    }
}

TEST_F(MultiChartTest, MultiInstrumentsGiveOneMinuteChartPerCompleteListedInstrument)
{
    // Five instruments in four places; an incomplete entry and the codes past the shorter
    // list are left out.
    component->ConstructMultiInstruments({"HKSE", "HKSE", "", "HKSE", "HKSE", "HKSE"},
                                         {"00700", "09988", "03690", "01810", "00005", "02318"},
                                         VornQtMultiMinKLineComponentDisplayStyle_Four);
    QStringList shown;
    for (VornQtMultiMinKLineComponentCell* cell : component->GetCells()) {
        EXPECT_TRUE(qobject_cast<VornQtUIComponentMinuteTrend*>(cell->GetChart()));
        shown << QString::fromStdString(cell->GetItemInfo().code);
    }
    EXPECT_EQ(shown, QStringList({"00700", "09988", "01810", "00005"}));

    // Pairs are formed by index, so the second exchange has no code and only one chart is built.
    component->ConstructMultiInstruments({"HKSE", "HKSE"}, {"00700"}, VornQtMultiMinKLineComponentDisplayStyle_Four);
    const QList<VornQtMultiMinKLineComponentCell*> cells = component->GetCells();
    ASSERT_EQ(cells.size(), 4);
    EXPECT_EQ(cells[0]->GetItemInfo(), (Info{1, "HKSE", "00700", 1}));
    for (int i = 1; i < 4; ++i)
        EXPECT_TRUE(cells[i]->IsEmpty()) << i;
}

TEST_F(MultiChartTest, ChangingTheInstrumentsItemsTurnsEveryChartIntoThatKindAndPeriod)
{
    component->ConstructMultiInstruments(Exchanges(3), Codes(3), VornQtMultiMinKLineComponentDisplayStyle_Four);
    component->ChangeMultiInstrumentsItems(VornQtMultiMinKLineComponentItemType_KLine, Quote::Year);
    // This list is used again after the later changes, so the test relies on a change swapping the
    // charts inside the cells and keeping the cells themselves.
    QList<VornQtMultiMinKLineComponentCell*> cells = component->GetCells();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(cells[i]->GetItemInfo(), (Info{2, "HKSE", Codes(3)[size_t(i)], 15})) << i;
        ASSERT_TRUE(KLineChartOf(cells[i]));
        EXPECT_EQ(KLineChartOf(cells[i])->GetCurrentPeriod(), KLinePeriodYear);
    }
    // The change fills no empty place: three instruments still give three charts.
    EXPECT_TRUE(cells[3]->IsEmpty());
    barrier();
    QSet<QString> expected;
    for (const std::string& code : Codes(3))
        expected |= KLineSet(code, Quote::Year);
    // Compared as whole sets, so a minute subscription left over from the charts before the change
    // would fail here just as a missing K-line one would.
    EXPECT_EQ(liveSubscriptions(), expected);

    // A kind or period no chart shows changes nothing; back to minutes gives minute charts.
    component->ChangeMultiInstrumentsItems(VornQtMultiMinKLineComponentItemType_KLine, Period(0));
    component->ChangeMultiInstrumentsItems(VornQtMultiMinKLineComponentItemType(7), Quote::Day);
    EXPECT_EQ(cells[0]->GetItemInfo(), (Info{2, "HKSE", "00700", 15}));
    // Day is passed along but has no effect on minute charts, whose item info goes back to period
    // 1.
    component->ChangeMultiInstrumentsItems(VornQtMultiMinKLineComponentItemType_Minute, Quote::Day);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(cells[i]->GetItemInfo(), (Info{1, "HKSE", Codes(3)[size_t(i)], 1})) << i;
        EXPECT_TRUE(qobject_cast<VornQtUIComponentMinuteTrend*>(cells[i]->GetChart()));
    }
    barrier();
    // Starts again from nothing, because the yearly K-line subscriptions must be gone as well.
    expected.clear();
    for (const std::string& code : Codes(3))
        expected |= MinuteSet(code);
    EXPECT_EQ(liveSubscriptions(), expected);

    // Multi-period charts are not switched as a whole.
    component->ConstructMultiPeriods("HKSE", "00700", kHongKongPeriods, VornQtMultiMinKLineComponentDisplayStyle_Four);
    component->ChangeMultiInstrumentsItems(VornQtMultiMinKLineComponentItemType_KLine, Quote::Year);
    // Place 1 holds the first K-line period of the list, which is 1. It would read 15 if the
    // change to Year had reached it.
    EXPECT_EQ(component->GetCells()[1]->GetItemInfo(), (Info{2, "HKSE", "00700", 1}));
}

} // namespace
} // namespace MultiChartTesting
