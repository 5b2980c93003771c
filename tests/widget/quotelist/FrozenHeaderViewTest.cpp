// The quote lists' header, clicked and hovered through the window system: which clicks
// sort, the reset to column 0, what the table reports, the resize grip and the sort icons.
#include "FrameTestSupport.h"
#include "FrozenHeaderView.h"
#include "FrozenTabView.h"
#include "MainFrameWidgetsSupport.h"
#include "QuoteTableFixture.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

using Sort = std::pair<int, Qt::SortOrder>;

const QColor kIconGrey(0x4E, 0x58, 0x66);
const QColor kIconBlue(0x5C, 0x94, 0xEC);

// Eight rows and twelve columns, of which 5, 6 and 7 can be sorted. The view must be exposed
// before a test starts, since the mouse is played through the window system.
class FrozenHeader : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Lets the signal spies record the sort order as a QVariant, from which Reports reads it
        // back.
        qRegisterMetaType<Qt::SortOrder>("Qt::SortOrder");
        view.SetSortableColumns({5, 6, 7});
        view.SetRowDragEnabled(true);
        view.resize(1300, 300);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    }

    // The cast is unchecked and relies on the table having installed a FrozenHeaderView as its
    // horizontal header.
    FrozenHeaderView* Header() const { return static_cast<FrozenHeaderView*>(view.horizontalHeader()); }

    // The section's viewport position includes the horizontal scroll offset, so the result is a
    // usable click target only while that section is on screen.
    QPoint SectionCentre(QHeaderView* header, int section) const
    {
        const QPoint local(header->sectionViewportPosition(section) + header->sectionSize(section) / 2,
                           header->height() / 2);
        return header->viewport()->mapToGlobal(local);
    }

    void Click(QHeaderView* header, int section)
    {
        const QPoint at = SectionCentre(header, section);
        WidgetTest::MoveCursor(&view, at);
        WidgetTest::Press(&view, at);
        WidgetTest::Release(&view, at);
    }

    // Empties the spy as well, so each call returns just the reports made since the previous one.
    std::vector<Sort> Reports(QSignalSpy& spy) const
    {
        std::vector<Sort> reports;
        for (const QList<QVariant>& report : spy)
            reports.emplace_back(report.at(0).toInt(), report.at(1).value<Qt::SortOrder>());
        spy.clear();
        return reports;
    }

    Sort Indicator() const { return {Header()->sortIndicatorSection(), Header()->sortIndicatorOrder()}; }

    // Declared before the view, which holds a raw pointer to it: the model is built first and
    // destroyed last.
    std::unique_ptr<QStandardItemModel> model = QuoteListTest::MakeQuoteModel(8, 12);
    FrozenTabView view{model.get(), Market::SELECT_HK};
};

// Repeated clicks on one section go ascending, descending, then back to column 0 ascending. State
// carries over from step to step, so the order of the table matters: the click on 11 changes
// nothing, and the next click on 6 still finds it descending and resets.
TEST_F(FrozenHeader, ClicksSortOnlySortableSectionsAndResetFromDescending)
{
    QSignalSpy sorts(&view, &COwerTableView::signalSortIndexChanged);
    // The first click lands on a section that cannot be sorted and must leave this initial
    // indicator as it is.
    const Sort start = Indicator();

    struct Step
    {
        int section;
        std::vector<Sort> reported;
        Sort indicator;
        bool dragEnabled;
    };
    const Step steps[] = {
        {3, {}, start, true},                                            // not sortable: nothing
        {5, {{5, Qt::AscendingOrder}}, {5, Qt::AscendingOrder}, false},  // first click
        {5, {{5, Qt::DescendingOrder}}, {5, Qt::DescendingOrder}, false}, // flips
        {5, {{0, Qt::AscendingOrder}}, {0, Qt::AscendingOrder}, true},   // descending: back to column 0
        {7, {{7, Qt::AscendingOrder}}, {7, Qt::AscendingOrder}, false},
        {6, {{6, Qt::AscendingOrder}}, {6, Qt::AscendingOrder}, false},  // another section starts over
        {6, {{6, Qt::DescendingOrder}}, {6, Qt::DescendingOrder}, false},
        {11, {}, {6, Qt::DescendingOrder}, false},                       // not sortable
        {6, {{0, Qt::AscendingOrder}}, {0, Qt::AscendingOrder}, true},
    };
    int i = 0;
    for (const Step& step : steps) {
        Click(Header(), step.section);
        EXPECT_EQ(Reports(sorts), step.reported) << "step " << i;
        EXPECT_EQ(Indicator(), step.indicator) << "step " << i;
        // Rows can be dragged only while the indicator is on column 0, so dragging comes back with
        // each reset.
        EXPECT_EQ(view.dragEnabled(), step.dragEnabled) << "step " << i;
        ++i;
    }
    // The last click was on section 6, yet the reset leaves 0 here.
    EXPECT_EQ(Header()->LastClickedSection(), 0);
}

TEST_F(FrozenHeader, SortingSortsTheRowsBeforeThePageHearsOfIt)
{
    // Column 7 out of order; column 2 stands for the list's own order.
    const QStringList prices{"5", "2", "7", "1", "6", "3", "0", "4"};
    // One digit per row, so text order and numeric order agree.
    for (int row = 0; row < 8; ++row)
        model->item(row, 7)->setText(prices.at(row));
    const QStringList listOrder = QuoteListTest::Keys(*model);
    // Reads a column in the current row order, which is how the handler below captures what the
    // page would see.
    const auto column = [&](int c) {
        QStringList texts;
        for (int row = 0; row < model->rowCount(); ++row)
            texts << model->index(row, c).data().toString();
        return texts;
    };

    view.SetSortEnabled(true);
    EXPECT_TRUE(view.IsSortEnabled());
    EXPECT_EQ(QuoteListTest::Keys(*model), listOrder) << "switching sorting on moves no row";
    EXPECT_FALSE(Header()->isSortIndicatorShown());

    // The page: sees the rows sorted already, and puts back the list's order on column 0.
    QList<QStringList> seen;
    // Records column 7 before restoring anything, so the list shows the row order at the moment
    // the signal arrives.
    QObject::connect(&view, &COwerTableView::signalSortIndexChanged, &view, [&](int index, Qt::SortOrder) {
        seen << column(7);
        if (index == 0)
            model->sort(2, Qt::AscendingOrder);
    });
    Click(Header(), 7);
    Click(Header(), 7);
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(seen[0], QStringList({"0", "1", "2", "3", "4", "5", "6", "7"}));
    EXPECT_EQ(seen[1], QStringList({"7", "6", "5", "4", "3", "2", "1", "0"}));
    // The third click on the section is the reset: the signal carries index 0 and the handler
    // sorts by column 2. Had the table sorted its rows after the signal, that order would be lost.
    Click(Header(), 7);
    EXPECT_EQ(Indicator(), Sort(0, Qt::AscendingOrder));
    EXPECT_EQ(QuoteListTest::Keys(*model), listOrder) << "the page's order stands after the reset";

    view.SetSortEnabled(false);
    Click(Header(), 6);
    // The indicator still moves and the signal still goes out, but the handler acts only on index
    // 0, so no row moves.
    EXPECT_EQ(Indicator(), Sort(6, Qt::AscendingOrder));
    EXPECT_EQ(QuoteListTest::Keys(*model), listOrder) << "without sorting the page alone decides";
}

// Three gestures that end in a release on a header without being a click on a sortable section: a
// resize, a press carried into the neighbouring section, and a click in the frozen header.
TEST_F(FrozenHeader, ResizingOrPressingAcrossSectionsNeverSorts)
{
    view.SetResizableColumns({5, 6});
    QSignalSpy sorts(&view, &COwerTableView::signalSortIndexChanged);
    const int width = view.columnWidth(5);

    // Drag the grip at the right edge of section 5 into section 6.
    const QPoint grip = Header()->viewport()->mapToGlobal(
        QPoint(Header()->sectionViewportPosition(6) - 1, Header()->height() / 2));
    WidgetTest::MoveCursor(&view, grip);
    WidgetTest::Press(&view, grip);
    WidgetTest::MoveCursor(&view, grip + QPoint(10, 0));
    // Both offsets are measured from the grip, so the width grows by the final 30 and not by 40.
    WidgetTest::MoveCursor(&view, grip + QPoint(30, 0));
    WidgetTest::Release(&view, grip + QPoint(30, 0));
    EXPECT_EQ(view.columnWidth(5), width + 30);
    EXPECT_TRUE(Reports(sorts).empty());

    // Press on 6, release on 7.
    WidgetTest::MoveCursor(&view, SectionCentre(Header(), 6));
    WidgetTest::Press(&view, SectionCentre(Header(), 6));
    WidgetTest::MoveCursor(&view, SectionCentre(Header(), 7));
    WidgetTest::Release(&view, SectionCentre(Header(), 7));
    EXPECT_TRUE(Reports(sorts).empty());

    // The frozen header has no sortable sections.
    view.SetFrozenColumnCount(4);
    Click(view.FrozenHeader(), 2);
    EXPECT_TRUE(Reports(sorts).empty());
    // None of the gestures moved the indicator away from column 0.
    EXPECT_EQ(Indicator().first, 0);
}

TEST_F(FrozenHeader, TheGripShowsOnResizableSectionsUnderTheMouse)
{
    view.SetResizableColumns({5, 9});
    view.SetFrozenColumnCount(4);
    // With four columns frozen the set is split at column 4: 2 goes to the frozen header, 5 and 9
    // to the scrolling one.
    view.SetResizableColumns({2, 5, 9});
    FrozenHeaderView* frozenHeader = view.FrozenHeader();
    EXPECT_EQ(Header()->ResizableSections(), QSet<int>({5, 9}));
    EXPECT_EQ(frozenHeader->ResizableSections(), QSet<int>({2}));

    WidgetTest::MoveCursor(&view, SectionCentre(Header(), 5));
    EXPECT_EQ(Header()->HoverSection(), 5);
    const QImage picture = Header()->grab().toImage();
    const int right = Header()->sectionViewportPosition(5) + Header()->sectionSize(5) - 1;
    // The grip is a black line over the last two pixels of the section and the full header height,
    // so every pixel in that strip has to match.
    EXPECT_EQ(WidgetTest::CountNear(picture, QRect(right - 1, 0, 2, Header()->height()), Qt::black),
              2 * Header()->height());

    WidgetTest::MoveCursor(&view, SectionCentre(Header(), 7));
    EXPECT_EQ(Header()->HoverSection(), -1) << "section 7 is not resizable";
    WidgetTest::MoveCursor(&view, SectionCentre(Header(), 9));
    EXPECT_EQ(Header()->HoverSection(), 9);
    // This point lies over the rows, below the header, so the hover mark must be cleared and not
    // stay on section 9.
    WidgetTest::MoveCursor(&view, view.viewport()->mapToGlobal(QPoint(600, 100)));
    EXPECT_EQ(Header()->HoverSection(), -1) << "leaving the header";

    WidgetTest::MoveCursor(&view, SectionCentre(frozenHeader, 2));
    EXPECT_EQ(frozenHeader->HoverSection(), 2);
    WidgetTest::MoveCursor(&view, view.viewport()->mapToGlobal(QPoint(600, 100)));
    EXPECT_EQ(frozenHeader->HoverSection(), -1);
}

TEST_F(FrozenHeader, SortableSectionsShowTheirSortIcon)
{
    // The indicator is set directly, so the icons are tested apart from the click handling.
    view.horizontalHeader()->setSortIndicator(6, Qt::DescendingOrder);
    const QImage picture = Header()->grab().toImage();
    const auto iconArea = [&](int section) {
        const int right = Header()->sectionViewportPosition(section) + Header()->sectionSize(section) - 1;
        // The icon is looked for in the last 18 pixels of the section, from right - 17 to right.
        return QRect(right - 17, 0, 18, Header()->height());
    };
    // Splits the area at half its height. With an odd height the two halves share the middle row:
    // at 31 both contain row 15.
    const auto upper = [](QRect r) { return r.adjusted(0, 0, 0, -r.height() / 2); };
    const auto lower = [](QRect r) { return r.adjusted(0, r.height() / 2, 0, 0); };

    // Not the sort column: both arrows grey.
    EXPECT_GT(WidgetTest::CountNear(picture, upper(iconArea(5)), kIconGrey, 40), 5);
    EXPECT_GT(WidgetTest::CountNear(picture, lower(iconArea(5)), kIconGrey, 40), 5);
    EXPECT_EQ(WidgetTest::CountNear(picture, iconArea(5), kIconBlue, 40), 0);
    // The sort column, descending: the lower arrow lit.
    EXPECT_GT(WidgetTest::CountNear(picture, lower(iconArea(6)), kIconBlue, 40), 5);
    // Only the arrow for the current direction may be blue; a lit upper arrow would mean
    // ascending.
    EXPECT_EQ(WidgetTest::CountNear(picture, upper(iconArea(6)), kIconBlue, 40), 0);
    // Not sortable: no icon.
    EXPECT_EQ(WidgetTest::CountNear(picture, iconArea(8), kIconGrey, 40), 0);

    view.horizontalHeader()->setSortIndicator(6, Qt::AscendingOrder);
    // The earlier picture is a snapshot, so the header is grabbed again after the direction
    // changes.
    const QImage ascending = Header()->grab().toImage();
    EXPECT_GT(WidgetTest::CountNear(ascending, upper(iconArea(6)), kIconBlue, 40), 5);
    EXPECT_EQ(WidgetTest::CountNear(ascending, lower(iconArea(6)), kIconBlue, 40), 0);
}

} // namespace
