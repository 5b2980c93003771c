/*
 * Tracks the row under the mouse and tells the hover delegate which row to highlight.
 * mouseMoveEvent sets the row, while both leave handlers reset it through ClearHover. m_nHoverRow
 * is the row last highlighted, -1 for none, and a change repaints only the old and the new row.
 */
#include "CTradeTableView.h"

#include "CBaseItemDelegate.h"

#include <QHeaderView>
#include <QMouseEvent>

CTradeTableView::CTradeTableView(QWidget* parent)
    : QTableView(parent)
{
    // Without tracking, moves would arrive only while a mouse button is held.
    setMouseTracking(true);
    setObjectName(QStringLiteral("tableView"));
    horizontalHeader()->setObjectName(QStringLiteral("hHeader"));
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setSectionsClickable(false);
    verticalHeader()->setVisible(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setShowGrid(false);
    setAutoScroll(false);
}

void CTradeTableView::SetHoverHelper(CBaseItemDelegate* delegate)
{
    m_pHoverDelegate = delegate;
}

void CTradeTableView::mouseMoveEvent(QMouseEvent* event)
{
    if (m_pHoverDelegate) {
        const QModelIndex under = indexAt(event->pos());
        // The blank area below the last row gives an invalid index, so moving there removes the
        // highlight.
        const int row = under.isValid() ? under.row() : -1;
        if (row != m_nHoverRow) {
            m_pHoverDelegate->SetHoverRow(row);
            // Going from row 2 to row 5 repaints those two; going on to blank space passes 5 and
            // -1, and RepaintRows skips the -1.
            RepaintRows(m_nHoverRow, row);
            m_nHoverRow = row;
        }
    }
    QTableView::mouseMoveEvent(event);
    // Ignored after the base handler has run, so that the move also travels on to the parent
    // widget.
    event->ignore();
}

void CTradeTableView::leaveEvent(QEvent* event)
{
    ClearHover();
    QTableView::leaveEvent(event);
}

bool CTradeTableView::viewportEvent(QEvent* event)
{
    // The rows live in the viewport: leaving it for the header is leaving the rows.
    if (event->type() == QEvent::Leave)
        ClearHover();
    return QTableView::viewportEvent(event);
}

void CTradeTableView::ClearHover()
{
    // One exit can reach both leave handlers; the second call ends here.
    if (m_nHoverRow == -1)
        return;
    // Forgetting the row is not enough: the delegate would keep painting it as hovered.
    if (m_pHoverDelegate)
        m_pHoverDelegate->SetHoverRow(-1);
    RepaintRows(m_nHoverRow, -1);
    m_nHoverRow = -1;
}

void CTradeTableView::RepaintRows(int oldRow, int newRow)
{
    const QAbstractItemModel* rows = model();
    if (!rows)
        return;
    for (int column = rows->columnCount() - 1; column >= 0; --column) {
        for (const int row : {oldRow, newRow}) {
            if (row >= 0)
                update(rows->index(row, column));
        }
    }
}
