// The market list's table on real views: the visible range against Qt's own geometry,
// range reports while scrolling, the frozen block kept in step, row drags and keys.
#include "CDeployCfg.h"
#include "CGlobalVar.h"
#include "CMainWindow.h"
#include "QuoteListWorld.h"
#include "CMouseTracking.h"
#include "CPathMgr.h"
#include "CStepManager.h"
#include "FrameTestSupport.h"
#include "FrozenHeaderView.h"
#include "FrozenTabView.h"
#include "KestConfig.h"
#include "MainFrameWidgetsSupport.h"
#include "QuoteTableFixture.h"
#include "SearchBox.h"
#include "TableViewDelegate.h"

#include <QApplication>
#include <QDrag>
#include <QHeaderView>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyleOptionSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

using QuoteListTest::KeyOfRow;
using QuoteListTest::Keys;
using QuoteListTest::MakeQuoteModel;
using Range = std::pair<int, int>;

constexpr int kRowHeight = 30;
constexpr int kViewportHeight = 190;

// The table with the event entry that Qt routes drag events through.
class TestView : public FrozenTabView
{
public:
    using FrozenTabView::FrozenTabView;
    using FrozenTabView::viewportEvent;
};

// A shown table whose viewport is kViewportHeight high (unless told), rows kRowHeight high.
struct Table
{
    explicit Table(int rows, int columns = 12, Market::EMarketType type = Market::HK_MAIN_BOARD,
                   int viewportHeight = kViewportHeight)
        : model(MakeQuoteModel(rows, columns)), view(model.get(), type)
    {
        view.verticalHeader()->setDefaultSectionSize(kRowHeight);
        view.resize(620, viewportHeight + 80);
        view.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
        // The horizontal scroll bar comes and goes with the width: fit twice.
        for (int pass = 0; pass < 3 && view.viewport()->height() != viewportHeight; ++pass) {
            view.resize(view.width(), view.height() + viewportHeight - view.viewport()->height());
            QApplication::processEvents();
        }
        EXPECT_EQ(view.viewport()->height(), viewportHeight);
        EXPECT_EQ(view.rowHeight(0), rows > 0 ? kRowHeight : 0);
    }

    Range VisualRange() const
    {
        Range range{-2, -2};
        view.GetVisualRange(range.first, range.second);
        return range;
    }

    QPoint Global(QWidget* widget, const QPoint& local) const { return widget->mapToGlobal(local); }
    // The centre of a cell on screen, in viewport coordinates.
    QPoint CellCentre(int row, int column) const { return view.visualRect(model->index(row, column)).center(); }

    std::unique_ptr<QStandardItemModel> model;
    TestView view;
};

// Moves the mouse over a point of the viewport. The cursor first goes elsewhere: a window
// system passes on no move to where the cursor already is.
void Hover(QAbstractItemView& view, const QPoint& local)
{
    WidgetTest::MoveCursor(view.window(), view.viewport()->mapToGlobal(QPoint(1, 1)));
    WidgetTest::MoveCursor(view.window(), view.viewport()->mapToGlobal(local));
}

Range Reported(const QSignalSpy& spy, int i)
{
    return {spy.at(i).at(0).toInt(), spy.at(i).at(1).toInt()};
}

// --- Visible range -------------------------------------------------------------------

struct RangeCase
{
    const char* name;
    int rows;
    QAbstractItemView::ScrollMode mode;
    int scroll; // scroll-bar value; -1 to the end
    Range expected;
};

class VisualRange : public ::testing::TestWithParam<RangeCase>
{
};

// Rows are 30 px in a 190 px viewport: 6 whole rows and a cut seventh.
const RangeCase kRangeCases[] = {
    {"EmptyModel", 0, QAbstractItemView::ScrollPerPixel, 0, {-1, -1}},
    {"LastRowCut", 7, QAbstractItemView::ScrollPerPixel, 0, {0, 7}},
    {"RowsBelowTheBottomEdge", 30, QAbstractItemView::ScrollPerPixel, 0, {0, 7}},
    {"ViewportTallerThanAllRows", 5, QAbstractItemView::ScrollPerPixel, 0, {0, 5}},
    {"ScrolledIntoTheMiddle", 30, QAbstractItemView::ScrollPerPixel, 100, {2, 10}},
    {"ScrolledToTheEnd", 30, QAbstractItemView::ScrollPerPixel, -1, {22, 30}},
    {"ScrolledByRows", 30, QAbstractItemView::ScrollPerItem, 5, {4, 12}},
    {"TwentyThousandRows", 20000, QAbstractItemView::ScrollPerPixel, 300000, {9999, 10007}},
};

TEST_P(VisualRange, MatchesTheRowsOnScreen)
{
    const RangeCase& c = GetParam();
    Table table(c.rows);
    table.view.SetVerticalScrollMode(c.mode);
    QApplication::processEvents();
    QScrollBar* bar = table.view.verticalScrollBar();
    bar->setValue(c.scroll < 0 ? bar->maximum() : c.scroll);
    QSignalSpy reports(&table.view, &FrozenTabView::VisualRangeChange);

    EXPECT_EQ(table.VisualRange(), c.expected);
    EXPECT_EQ(reports.count(), 0) << "asking for the range reports nothing";

    // Qt's own answer for the rows at the top and under the bottom edge.
    const int top = table.view.rowAt(0);
    const int bottom = table.view.rowAt(table.view.viewport()->height());
    if (c.rows == 0) {
        EXPECT_EQ(top, -1);
        return;
    }
    EXPECT_EQ(c.expected.first, top > 0 ? top - 1 : 0);
    EXPECT_EQ(c.expected.second, bottom == -1 ? c.rows : bottom + 1);
    // The rows named are the ones drawn: the first lies above the viewport's top edge
    // (unless it is row 0), the last reaches below its bottom edge or is the last row.
    const QRect first = table.view.visualRect(table.model->index(c.expected.first, 1));
    const QRect last = table.view.visualRect(table.model->index(c.expected.second - 1, 1));
    EXPECT_LE(first.top(), 0);
    EXPECT_TRUE(last.bottom() >= kViewportHeight || c.expected.second == c.rows);
}

INSTANTIATE_TEST_SUITE_P(FrozenTabView, VisualRange, ::testing::ValuesIn(kRangeCases),
                         [](const ::testing::TestParamInfo<RangeCase>& info) { return std::string(info.param.name); });

// The handle of a vertical scroll bar, in its own coordinates.
QRect SliderHandle(QScrollBar* bar)
{
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = bar->orientation();
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    option.upsideDown = bar->invertedAppearance();
    option.subControls = QStyle::SC_All;
    return bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar);
}

void Wheel(QWidget* viewport, int angle)
{
    const QPoint at(viewport->width() / 2, viewport->height() / 2);
    QWheelEvent event(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &event);
}

TEST(FrozenTabViewScroll, OneReportPerChangedRangeNoneWhileTheThumbIsDragged)
{
    Table table(200);
    QScrollBar* bar = table.view.verticalScrollBar();
    QSignalSpy reports(&table.view, &FrozenTabView::VisualRangeChange);
    std::vector<Range> expected;

    // Each wheel step moves the range: one report each, with the new range.
    for (const int angle : {-120, -120, -120}) {
        const int before = bar->value();
        Wheel(table.view.viewport(), angle);
        ASSERT_GT(bar->value(), before);
        expected.push_back(table.VisualRange());
        ASSERT_EQ(reports.count(), int(expected.size()));
        EXPECT_EQ(Reported(reports, reports.count() - 1), expected.back());
    }
    EXPECT_NE(expected[0], expected[1]);

    // A nudge that keeps the same rows on screen reports nothing.
    bar->setValue(bar->value() - bar->value() % kRowHeight + 1);
    const int settled = reports.count();
    bar->setValue(bar->value() + 1);
    EXPECT_EQ(reports.count(), settled);

    // Dragging the thumb: the view scrolls, nothing is reported until the release.
    const QPoint grip = SliderHandle(bar).center();
    WidgetTest::MoveCursor(&table.view, bar->mapToGlobal(grip));
    WidgetTest::Press(&table.view, bar->mapToGlobal(grip));
    int value = bar->value();
    for (int step = 1; step <= 4; ++step) {
        WidgetTest::MoveCursor(&table.view, bar->mapToGlobal(grip + QPoint(0, 12 * step)));
        EXPECT_GT(bar->value(), value) << "step " << step;
        value = bar->value();
    }
    EXPECT_EQ(reports.count(), settled) << "no report while the thumb is held";
    WidgetTest::Release(&table.view, bar->mapToGlobal(grip + QPoint(0, 48)));
    ASSERT_EQ(reports.count(), settled + 1);
    EXPECT_EQ(Reported(reports, settled), table.VisualRange());

    // Scrolling goes on reporting after the release.
    Wheel(table.view.viewport(), 120);
    ASSERT_EQ(reports.count(), settled + 2);
    EXPECT_EQ(Reported(reports, settled + 1), table.VisualRange());
}

TEST(FrozenTabViewScroll, ResizeReportsTheNewRangeAndAnEmptyListNothing)
{
    Table table(50);
    QSignalSpy reports(&table.view, &FrozenTabView::VisualRangeChange);
    table.view.resize(table.view.width(), table.view.height() + 3 * kRowHeight);
    QApplication::processEvents();
    ASSERT_EQ(reports.count(), 1);
    EXPECT_EQ(Reported(reports, 0), Range(0, 10));

    table.model->removeRows(0, 50);
    table.view.resize(table.view.width(), table.view.height() - kRowHeight);
    QApplication::processEvents();
    EXPECT_EQ(reports.count(), 1) << "an empty list has no range";
}

// --- Frozen block -----------------------------------------------------------------

TEST(FrozenTabViewFrozenBlock, CoversTheFrozenColumnsAndFollowsTheirWidths)
{
    Table table(40);
    FrozenTabView& view = table.view;
    view.setColumnWidth(1, 70);
    view.setColumnWidth(2, 90);
    view.setColumnWidth(3, 50);
    view.SetFrozenColumnCount(4);
    view.SetColumnHidden(0, true);

    QTableView* frozen = view.FrozenView();
    FrozenHeaderView* frozenHeader = view.FrozenHeader();
    ASSERT_TRUE(frozen->isVisible());
    EXPECT_EQ(frozen->geometry(), QRect(view.viewport()->geometry().topLeft(), QSize(210, kViewportHeight)));
    EXPECT_EQ(frozenHeader->geometry(), QRect(QPoint(view.frameWidth(), view.frameWidth()), QSize(210, view.horizontalHeader()->height())));
    for (int column = 0; column < 12; ++column) {
        const bool shown = column >= 1 && column <= 3;
        EXPECT_EQ(frozen->isColumnHidden(column), !shown) << column;
        EXPECT_EQ(frozenHeader->isSectionHidden(column), !shown) << column;
    }
    EXPECT_TRUE(frozen->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(frozen->selectionModel(), view.selectionModel());
    EXPECT_EQ(frozen->focusPolicy(), Qt::NoFocus);

    // A frozen column the user widens in the frozen header widens in both tables.
    view.SetResizableColumns({2, 3, 5, 20});
    EXPECT_EQ(frozenHeader->ResizableSections(), QSet<int>({2, 3}));
    EXPECT_EQ(frozenHeader->sectionResizeMode(2), QHeaderView::Interactive);
    EXPECT_EQ(frozenHeader->sectionResizeMode(1), QHeaderView::Fixed);
    frozenHeader->resizeSection(2, 110);
    EXPECT_EQ(view.columnWidth(2), 110);
    EXPECT_EQ(frozen->columnWidth(2), 110);
    EXPECT_EQ(frozen->width(), 230);

    // Hiding a frozen column narrows the block and drops its caption.
    view.SetColumnHidden(3, true);
    EXPECT_TRUE(frozenHeader->isSectionHidden(3));
    EXPECT_EQ(frozen->width(), 180);
    EXPECT_EQ(frozenHeader->width(), 180);

    view.SetFrozenColumnCount(12);
    EXPECT_EQ(view.FrozenColumnCount(), 4) << "a count not below the column count is ignored";
    view.SetFrozenColumnCount(0);
    EXPECT_FALSE(frozen->isVisible());
    EXPECT_FALSE(frozenHeader->isVisible());
}

TEST(FrozenTabViewFrozenBlock, NothingIsFrozenUntilAsked)
{
    Table table(10);
    EXPECT_FALSE(table.view.FrozenView()->isVisible());
    EXPECT_FALSE(table.view.FrozenHeader()->isVisible());
}

// Rows of both tables on screen: top and height of each, by row.
std::vector<std::pair<int, int>> RowSpans(const QTableView& view, int column, int rows)
{
    std::vector<std::pair<int, int>> spans;
    for (int row = 0; row < rows; ++row) {
        const QRect cell = view.visualRect(view.model()->index(row, column));
        spans.emplace_back(cell.top(), cell.height());
    }
    return spans;
}

TEST(FrozenTabViewFrozenBlock, StaysAlignedWhileScrolledBothWays)
{
    Table table(60);
    FrozenTabView& view = table.view;
    view.SetFrozenColumnCount(4);
    view.SetColumnHidden(0, true);
    CMouseTracking::GetInstance()->EnableMouseTracking(&view);
    view.setRowHeight(12, 40);
    view.setRowHeight(14, 31);
    view.verticalScrollBar()->setValue(7 * kRowHeight + 5);
    view.horizontalScrollBar()->setValue(view.horizontalScrollBar()->maximum());
    QApplication::processEvents();

    QTableView* frozen = view.FrozenView();
    EXPECT_EQ(frozen->rowHeight(12), 40);
    EXPECT_EQ(frozen->rowHeight(14), 31);
    EXPECT_EQ(frozen->verticalScrollBar()->value(), view.verticalScrollBar()->value());
    EXPECT_EQ(frozen->horizontalScrollBar()->value(), 0) << "the frozen block never scrolls sideways";
    EXPECT_GT(view.horizontalHeader()->offset(), 0);
    EXPECT_EQ(RowSpans(*frozen, 1, 60), RowSpans(view, 11, 60));

    // Hover: the mouse over the frozen block hovers that row in both tables.
    const int hoverRow = view.rowAt(kViewportHeight / 2);
    const QPoint overFrozen(20, table.CellCentre(hoverRow, 11).y());
    // Current row: a click on the frozen block selects the row in both tables.
    const int currentRow = hoverRow + 2;
    const QPoint click(20, table.CellCentre(currentRow, 11).y());
    Hover(view, click);
    WidgetTest::Press(&view, view.viewport()->mapToGlobal(click));
    WidgetTest::Release(&view, view.viewport()->mapToGlobal(click));
    ASSERT_EQ(view.currentIndex().row(), currentRow);
    EXPECT_TRUE(frozen->selectionModel()->isRowSelected(currentRow, QModelIndex()));
    Hover(view, overFrozen);
    ASSERT_EQ(view.HoverRow(), hoverRow);

    // The picture: the hover and the selection run through both tables at the same height.
    const QImage image = view.grab().toImage();
    const QPoint origin = view.viewport()->pos();
    const QColor hover(29, 34, 40);
    const QColor selection =
        view.palette().color(view.isActiveWindow() ? QPalette::Active : QPalette::Inactive, QPalette::Highlight);
    const int frozenRight = frozen->width() - 1;
    for (const auto& [row, colour] : {std::make_pair(hoverRow, hover), std::make_pair(currentRow, selection)}) {
        const QRect cell = view.visualRect(table.model->index(row, 11)).translated(origin);
        const QRect frozenPart(origin.x(), cell.top(), frozenRight, cell.height());
        const QRect scrollingPart(origin.x() + frozenRight + 1, cell.top(), view.viewport()->width() - frozenRight - 1,
                                  cell.height());
        EXPECT_GT(WidgetTest::CountNear(image, frozenPart, colour, 2), frozenPart.width() * cell.height() / 2) << row;
        EXPECT_GT(WidgetTest::CountNear(image, scrollingPart, colour, 2), scrollingPart.width() * cell.height() / 2)
            << row;
    }
}

// --- Hover and wheel ----------------------------------------------------------------

TEST(FrozenTabViewHover, TheHoverBackgroundMovesWithTheMouseAndLeavesWithIt)
{
    Table table(20);
    CMouseTracking::GetInstance()->EnableMouseTracking(&table.view);
    // The colour a cell is painted on; fully transparent where nothing is set.
    const auto background = [&](int row, int column) {
        const QVariant brush = table.model->index(row, column).data(Qt::BackgroundRole);
        return brush.isValid() ? qvariant_cast<QBrush>(brush).color() : QColor(Qt::transparent);
    };
    Hover(table.view, table.CellCentre(2, 1));
    EXPECT_EQ(table.view.HoverRow(), 2);
    for (int column = 0; column < 12; ++column)
        EXPECT_EQ(background(2, column), QColor(29, 34, 40)) << column;

    Hover(table.view, table.CellCentre(4, 2));
    EXPECT_EQ(table.view.HoverRow(), 4);
    EXPECT_EQ(background(2, 5).alpha(), 0);
    EXPECT_EQ(background(4, 5), QColor(29, 34, 40));

    // Sorting moves the hovered row; leaving clears it wherever it went.
    table.model->sort(0, Qt::DescendingOrder);
    EXPECT_EQ(table.view.HoverRow(), 15);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&table.view, &leave);
    EXPECT_EQ(table.view.HoverRow(), -1);
    for (int row = 0; row < 20; ++row)
        EXPECT_EQ(background(row, 3).alpha(), 0) << row;
}

TEST(FrozenTabViewHover, TheWheelScrollsOnlyWhileEnabled)
{
    Table table(100);
    QScrollBar* bar = table.view.verticalScrollBar();
    table.view.SetWheelEnabled(false);
    Wheel(table.view.viewport(), -120);
    EXPECT_EQ(bar->value(), 0);
    table.view.SetWheelEnabled(true);
    Wheel(table.view.viewport(), -120);
    EXPECT_GT(bar->value(), 0);
}

// --- Row drag -----------------------------------------------------------------------

// A drag's events as Qt hands them to the view once it has routed them: Qt delivers drag
// events only during a drag of the window system.
void SendDrag(TestView& view, QEvent::Type type, const QPoint& at, const QMimeData* data)
{
    if (type == QEvent::Drop) {
        QDropEvent event(at, Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        view.viewportEvent(&event);
        // A move answer would make the dragging view remove the selected row afterwards.
        EXPECT_FALSE(event.isAccepted() && event.dropAction() == Qt::MoveAction);
        return;
    }
    QDragMoveEvent event(at, Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    view.viewportEvent(&event);
}

// A real drag through the X server (xvfb): the mouse picks up row 3 and lets go over row 7.
TEST(FrozenTabViewRealDrag, RowThreeDroppedOnRowSevenMovesOnceAndKeepsEveryRow)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "drags need a window system; this test runs under xvfb";
    Table table(12, 12, Market::OPTIONAL_HK, 12 * kRowHeight);
    FrozenTabView& view = table.view;
    view.SetRowDragEnabled(true);
    view.SetFrozenColumnCount(4);
    CMouseTracking::GetInstance()->EnableMouseTracking(&view);
    QWidget* viewport = view.viewport();
    QSignalSpy moves(&view, &FrozenTabView::MoveRow);
    QStringList keys = Keys(*table.model);

    // Over the frozen block, which lets the mouse through to the table.
    const QPoint from = viewport->mapToGlobal(table.CellCentre(3, 1));
    const QPoint to = viewport->mapToGlobal(table.CellCentre(7, 1));
    Hover(view, table.CellCentre(3, 1));
    WidgetTest::Press(&view, from);
    ASSERT_EQ(view.currentIndex().row(), 3);
    EXPECT_EQ(view.Delegate()->PressedRow(), 3);

    // The drag runs its own event loop from the second move on: the rest of the gesture
    // is played from a timer inside it, one step a tick, and only once the drag runs (a
    // slow machine may fire the timer while the first moves are still being delivered).
    int indicatorOverTarget = -2;
    const int steps = 6;
    int step = 0;
    QTimer gesture;
    gesture.setInterval(40);
    QObject::connect(&gesture, &QTimer::timeout, &view, [&] {
        if (!view.findChild<QDrag*>())
            return;
        if (++step <= steps) {
            WidgetTest::MoveCursor(&view, from + (to - from) * step / steps);
            if (step == steps)
                indicatorOverTarget = view.Delegate()->DropIndicatorRow();
            return;
        }
        gesture.stop();
        WidgetTest::Release(&view, to);
    });
    gesture.start();
    WidgetTest::MoveCursor(&view, from + QPoint(0, 4));
    WidgetTest::MoveCursor(&view, from + QPoint(0, 12));
    ASSERT_TRUE(WidgetTest::WaitUntil([&] { return moves.count() > 0; }));
    QTest::qWait(100); // nothing more is moved


    EXPECT_EQ(indicatorOverTarget, 7);
    ASSERT_EQ(moves.count(), 1);
    EXPECT_EQ(moves.at(0), QVariantList({KeyOfRow(3), KeyOfRow(7), 3, 7}));
    keys.move(3, 7);
    EXPECT_EQ(Keys(*table.model), keys) << "every row is still there, row 3 now at 7";
    EXPECT_EQ(table.model->index(7, 5).data().toString(), QStringLiteral("r3c5")) << "its cells went with it";
    EXPECT_EQ(view.currentIndex(), table.model->index(7, 0));
    EXPECT_EQ(view.Delegate()->DropIndicatorRow(), -1);
    EXPECT_EQ(view.Delegate()->PressedRow(), 7);
}

TEST(FrozenTabViewDrag, TheDropLineFollowsTheDragAwayFromTheEdges)
{
    Table table(6, 12, Market::OPTIONAL_ALL);
    TestView& view = table.view;
    view.SetRowDragEnabled(true);
    view.setCurrentIndex(table.model->index(1, 2));
    std::unique_ptr<QMimeData> data(table.model->mimeData({table.model->index(1, 0)}));
    const int y = table.CellCentre(4, 1).y();
    const int width = view.viewport()->width();
    for (const auto& [x, row] : {std::make_pair(60, 4), std::make_pair(20, -1), std::make_pair(width - 30, -1),
                                 std::make_pair(width - 60, 4)}) {
        SendDrag(view, QEvent::DragMove, QPoint(x, y), data.get());
        EXPECT_EQ(view.Delegate()->DropIndicatorRow(), row) << "x " << x;
    }
    QDragLeaveEvent leave;
    view.viewportEvent(&leave);
    EXPECT_EQ(view.Delegate()->DropIndicatorRow(), -1) << "a drag that leaves marks nothing";
}

struct DropCase
{
    const char* name;
    int source;
    int target; // -1: below the last row
    int hoverBefore;
    int movedTo; // -1: nothing moves
    int hoverAfter;
};

class FrozenTabViewDrop : public ::testing::TestWithParam<DropCase>
{
};

const DropCase kDropCases[] = {
    {"DownTheHoverBetweenShiftsUp", 1, 4, 3, 4, 2},
    {"UpTheHoverBetweenShiftsDown", 5, 2, 3, 2, 4},
    {"TheHoveredRowItselfFollows", 5, 2, 5, 2, 2},
    {"RowsOutsideKeepTheirPlace", 1, 3, 5, 3, 5},
    {"BelowTheLastRowGoesToTheEnd", 1, -1, -1, 5, -1},
    {"OnItsOwnRowNothingHappens", 2, 2, 4, -1, 4},
};

TEST_P(FrozenTabViewDrop, MovesTheRowAndTheHoverMark)
{
    const DropCase& c = GetParam();
    Table table(6, 12, Market::OPTIONAL_ALL);
    TestView& view = table.view;
    view.SetRowDragEnabled(true);
    CMouseTracking::GetInstance()->EnableMouseTracking(&view);
    view.setCurrentIndex(table.model->index(c.source, 2));
    if (c.hoverBefore >= 0)
        Hover(view, table.CellCentre(c.hoverBefore, 3));
    ASSERT_EQ(view.HoverRow(), c.hoverBefore);
    QSignalSpy moves(&view, &FrozenTabView::MoveRow);
    QStringList keys = Keys(*table.model);

    std::unique_ptr<QMimeData> data(table.model->mimeData({table.model->index(c.source, 0)}));
    const QPoint at = c.target >= 0 ? table.CellCentre(c.target, 1) : QPoint(300, kViewportHeight - 5);
    SendDrag(view, QEvent::DragMove, at, data.get());
    SendDrag(view, QEvent::Drop, at, data.get());

    if (c.movedTo < 0) {
        EXPECT_EQ(moves.count(), 0);
        EXPECT_EQ(Keys(*table.model), keys);
    } else {
        ASSERT_EQ(moves.count(), 1);
        EXPECT_EQ(moves.at(0).at(2).toInt(), c.source);
        EXPECT_EQ(moves.at(0).at(3).toInt(), c.movedTo);
        EXPECT_EQ(moves.at(0).at(1).toString(), KeyOfRow(c.movedTo));
        keys.move(c.source, c.movedTo);
        EXPECT_EQ(Keys(*table.model), keys);
    }
    EXPECT_EQ(view.HoverRow(), c.hoverAfter);
    EXPECT_EQ(view.Delegate()->DropIndicatorRow(), -1);
}

INSTANTIATE_TEST_SUITE_P(FrozenTabView, FrozenTabViewDrop, ::testing::ValuesIn(kDropCases),
                         [](const ::testing::TestParamInfo<DropCase>& info) { return std::string(info.param.name); });

TEST(FrozenTabViewDrag, RowsDragOnlyWhereAllowedAndWhileSortedByColumnZero)
{
    Table table(6);
    FrozenTabView& view = table.view;
    view.SetSortableColumns({5, 6});
    view.SetRowDragEnabled(true);
    EXPECT_TRUE(view.dragEnabled());
    EXPECT_EQ(view.dragDropMode(), QAbstractItemView::InternalMove);

    view.horizontalHeader()->setSortIndicator(5, Qt::AscendingOrder);
    EXPECT_FALSE(view.dragEnabled());
    view.SetRowDragEnabled(true);
    EXPECT_FALSE(view.dragEnabled()) << "still sorted by column 5";
    view.horizontalHeader()->setSortIndicator(0, Qt::AscendingOrder);
    EXPECT_TRUE(view.dragEnabled());

    view.SetRowDragEnabled(false);
    EXPECT_EQ(view.dragDropMode(), QAbstractItemView::NoDragDrop);
    view.horizontalHeader()->setSortIndicator(6, Qt::AscendingOrder);
    view.horizontalHeader()->setSortIndicator(0, Qt::AscendingOrder);
    EXPECT_FALSE(view.dragEnabled());
}

// --- Keys ---------------------------------------------------------------------------

TEST(FrozenTabViewKeys, UpAndDownMoveTheCurrentRowAndKeepItOnScreen)
{
    Table table(40);
    FrozenTabView& view = table.view;
    QSignalSpy rowChanges(&view, &FrozenTabView::currentRowChange);
    view.setCurrentIndex(table.model->index(5, 3));
    ASSERT_EQ(rowChanges.count(), 1);

    QTest::keyClick(&view, Qt::Key_Down);
    EXPECT_EQ(view.currentIndex(), table.model->index(6, 3));
    EXPECT_TRUE(view.selectionModel()->isRowSelected(6, QModelIndex()));
    EXPECT_EQ(rowChanges.count(), 2);
    QTest::keyClick(&view, Qt::Key_Up);
    QTest::keyClick(&view, Qt::Key_Up);
    EXPECT_EQ(view.currentIndex().row(), 4);

    view.setCurrentIndex(table.model->index(0, 3));
    QTest::keyClick(&view, Qt::Key_Up);
    EXPECT_EQ(view.currentIndex().row(), 0) << "no row above the first";
    view.setCurrentIndex(table.model->index(39, 3));
    QTest::keyClick(&view, Qt::Key_Down);
    EXPECT_EQ(view.currentIndex().row(), 39) << "no row below the last";

    // From column 0 (where a drop leaves the current index) the row still comes on screen.
    view.scrollToTop();
    view.setCurrentIndex(table.model->index(7, 0));
    const int horizontal = view.horizontalScrollBar()->value();
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(&view, Qt::Key_Down);
    ASSERT_EQ(view.currentIndex(), table.model->index(12, 0));
    const QRect cell = view.visualRect(table.model->index(12, 3));
    EXPECT_GE(cell.top(), 0);
    EXPECT_LE(cell.bottom(), kViewportHeight);
    EXPECT_EQ(view.horizontalScrollBar()->value(), horizontal);
}

// A window around the table that records the keys reaching it.
class KeyRecorder : public QWidget
{
public:
    QList<int> keys;

protected:
    void keyPressEvent(QKeyEvent* event) override { keys << event->key(); }
};

TEST(FrozenTabViewKeys, WithoutAMainWindowOtherKeysGoNowhere)
{
    ASSERT_EQ(CMainWindow::Instance(), nullptr);
    auto model = MakeQuoteModel(5);
    KeyRecorder parent;
    auto* view = new FrozenTabView(model.get(), Market::HK_MAIN_BOARD, &parent);
    view->setCurrentIndex(model->index(2, 1));
    QTest::keyClick(view, Qt::Key_7);
    QTest::keyClick(view, Qt::Key_Left);
    EXPECT_TRUE(parent.keys.isEmpty());
    EXPECT_EQ(view->currentIndex(), model->index(2, 1));
}

class FrozenTabViewMainWindow : public ::testing::Test
{
protected:
    // The main window makes the price-alert window, and with it the alert manager, which
    // reads its addresses once: the loopback back ends of this process come first.
    static void SetUpTestSuite() { QuoteListTest::QuoteListWorld::SetUpTestSuite(); }

    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        CPathMgr::Init(m_dir.filePath(QStringLiteral("home")), m_dir.filePath(QStringLiteral("prog")));
        CDeployCfg::GetInstance()->Reset();
        CStepManager::GetInstance()->ResetStep();
        CGlobalVar::GetInstance()->SetInstrument(instrument_key(QStringLiteral("HKSE"), QStringLiteral("00700")));
        KestConfig::getInstance()->setExitMode(EXIT_QUIT);
    }
    void TearDown() override
    {
        CStepManager::GetInstance()->ResetStep();
        WidgetTest::TakeAnalyticsEvents();
        CPathMgr::Reset();
    }

    QTemporaryDir m_dir;
};

TEST_F(FrozenTabViewMainWindow, OtherKeysReachTheMainWindowsShortcuts)
{
    CMainWindow window(nullptr, CMainWindow::Tray::Unavailable);
    auto model = MakeQuoteModel(10);
    FrozenTabView view(model.get(), Market::HK_MAIN_BOARD);
    view.setCurrentIndex(model->index(4, 2));

    for (const Qt::Key key : {Qt::Key_7, Qt::Key_0, Qt::Key_A})
        QTest::keyClick(&view, key);
    auto* search = window.findChild<SearchBox*>();
    ASSERT_NE(search, nullptr);
    EXPECT_EQ(search->text(), QStringLiteral("70A"));
    EXPECT_EQ(view.currentIndex(), model->index(4, 2)) << "typing moves no row";

    QTest::keyClick(&view, Qt::Key_Down);
    EXPECT_EQ(view.currentIndex().row(), 5);
    EXPECT_EQ(search->text(), QStringLiteral("70A")) << "Up and Down stay in the list";
}

// --- Slots --------------------------------------------------------------------------

TEST(FrozenTabViewSlots, MouseOverAndPressedRows)
{
    Table table(6);
    FrozenTabView& view = table.view;
    view.setCurrentIndex(table.model->index(2, 1));
    view.setMouseOver(table.model->index(4, 1));
    EXPECT_EQ(view.MouseOverRow(), 4);
    view.setMouseOver(table.model->index(2, 3));
    EXPECT_EQ(view.MouseOverRow(), -1) << "the current row";
    view.setMouseOver(QModelIndex());
    EXPECT_EQ(view.MouseOverRow(), -1);

    WidgetTest::Press(&view, view.viewport()->mapToGlobal(table.CellCentre(3, 2)));
    WidgetTest::Release(&view, view.viewport()->mapToGlobal(table.CellCentre(3, 2)));
    EXPECT_EQ(view.Delegate()->PressedRow(), 3);
}

} // namespace
