/*
 * Drives a real record table with synthetic cursor moves and checks which row its hover delegate
 * reports and which rows get repainted. The fixture shows the table under a caption in one window,
 * with one delegate serving as both item delegate and hover helper. An event filter on the
 * viewport gathers the paint regions, and RepaintedRows turns them into row numbers and empties
 * the record. A test that checks repaints therefore has to drain the record before the move it is
 * about.
 */
#include "CBaseItemDelegate.h"
#include "CTradeTableView.h"
#include "FrameTestSupport.h"
#include "MainFrameWidgetsSupport.h"

#include <QHeaderView>
#include <QLabel>
#include <QPaintEvent>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

using WidgetTest::MoveCursor;

// Collects what the rows area is asked to repaint.
class PaintRecorder : public QObject
{
public:
    // Grows with each paint event until RepaintedRows replaces it with an empty region.
    QRegion painted;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent*>(event)->region();
        // False lets the event go on to the viewport, so the table still paints normally while
        // being watched.
        return false;
    }
};

// A record table of 8 rows and 3 columns under a caption, in one window.
class TradeTableViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto* layout = new QVBoxLayout(&m_window);
        m_caption = new QLabel(QStringLiteral("委托记录"));
        m_caption->setFixedHeight(40);
        layout->addWidget(m_caption);
        m_table = new CTradeTableView;
        layout->addWidget(m_table);
        m_model.setRowCount(8);
        m_model.setColumnCount(3);
        m_table->setModel(&m_model);
        m_table->setItemDelegate(&m_delegate);
        m_table->SetHoverHelper(&m_delegate);
        // Item views paint their rows on the viewport, so a filter on the table itself would miss
        // those paint events.
        m_table->viewport()->installEventFilter(&m_recorder);
        m_window.resize(320, 320);
        m_window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
    }

    QPoint RowCentre(int row) const
    {
        // Column 1 is the middle one of three, which keeps the point away from the table's side
        // edges.
        const QRect cell = m_table->visualRect(m_model.index(row, 1));
        return m_table->viewport()->mapToGlobal(cell.center());
    }
    QRect RowRect(int row) const
    {
        const QRect first = m_table->visualRect(m_model.index(row, 0));
        return QRect(0, first.top(), m_table->viewport()->width(), first.height());
    }
    // The rows repainted since the last call.
    QList<int> RepaintedRows()
    {
        // Repaints are queued by update(), so pending events must run before the region is read.
        QApplication::processEvents();
        QList<int> rows;
        for (int row = 0; row < m_model.rowCount(); ++row) {
            // One pixel is cut from the top and bottom of each row, so a region that merely
            // touches the neighbour's edge does not count as a repaint of this row.
            if (m_recorder.painted.intersects(RowRect(row).adjusted(0, 1, 0, -1)))
                rows.append(row);
        }
        m_recorder.painted = QRegion();
        return rows;
    }

    // Members are destroyed in reverse order: recorder, delegate and model go first, then the
    // window, which deletes the caption and table as its children.
    QWidget m_window;
    QLabel* m_caption = nullptr;
    CTradeTableView* m_table = nullptr;
    QStandardItemModel m_model;
    CBaseItemDelegate m_delegate;
    PaintRecorder m_recorder;
};

TEST_F(TradeTableViewTest, RecordTableSetUp)
{
    EXPECT_EQ(m_table->objectName(), QStringLiteral("tableView"));
    EXPECT_EQ(m_table->horizontalHeader()->objectName(), QStringLiteral("hHeader"));
    EXPECT_EQ(m_table->horizontalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
    EXPECT_TRUE(m_table->horizontalHeader()->stretchLastSection());
    EXPECT_FALSE(m_table->horizontalHeader()->sectionsClickable());
    EXPECT_TRUE(m_table->verticalHeader()->isHidden());
    EXPECT_EQ(m_table->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(m_table->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_FALSE(m_table->showGrid());
    EXPECT_FALSE(m_table->hasAutoScroll());
    EXPECT_TRUE(m_table->hasMouseTracking());
}

TEST_F(TradeTableViewTest, HoverFollowsTheRowsAndLeavingClearsIt)
{
    MoveCursor(&m_window, RowCentre(2));
    EXPECT_EQ(m_delegate.GetHoverRow(), 2);
    // Discards the paints of the first show and of the move to row 2, so the next call reports the
    // move to row 4 alone.
    RepaintedRows();

    MoveCursor(&m_window, RowCentre(4));
    EXPECT_EQ(m_delegate.GetHoverRow(), 4);
    EXPECT_EQ(RepaintedRows(), (QList<int>{2, 4}));

    // Within the row: the old row is not repainted again.
    MoveCursor(&m_window, RowCentre(4) + QPoint(60, 2));
    EXPECT_EQ(m_delegate.GetHoverRow(), 4);
    EXPECT_FALSE(RepaintedRows().contains(2));

    // Out of the table: the row stops being painted as hovered.
    MoveCursor(&m_window, m_caption->mapToGlobal(m_caption->rect().center()));
    EXPECT_EQ(m_delegate.GetHoverRow(), -1);
    EXPECT_TRUE(RepaintedRows().contains(4));

    // Onto the header: the rows are left as well.
    MoveCursor(&m_window, RowCentre(1));
    // Without a hovered row to start from, the -1 after moving to the header would prove nothing.
    ASSERT_EQ(m_delegate.GetHoverRow(), 1);
    QHeaderView* header = m_table->horizontalHeader();
    MoveCursor(&m_window, header->mapToGlobal(header->rect().center()));
    EXPECT_EQ(m_delegate.GetHoverRow(), -1);
}

TEST_F(TradeTableViewTest, WithoutHoverDelegateOrWithAGoneOneNothingIsTracked)
{
    auto* delegate = new CBaseItemDelegate;
    m_table->SetHoverHelper(delegate);
    MoveCursor(&m_window, RowCentre(3));
    EXPECT_EQ(delegate->GetHoverRow(), 3);
    // The table still has this object as its hover helper, so the moves below check that it copes
    // with a deleted one.
    delete delegate;
    MoveCursor(&m_window, RowCentre(5));
    MoveCursor(&m_window, m_caption->mapToGlobal(m_caption->rect().center()));
    EXPECT_EQ(m_delegate.GetHoverRow(), -1);
}

} // namespace
