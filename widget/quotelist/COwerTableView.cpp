/*
 * Moves the hover mark from row to row. OnEntered clears the old row if it differs, colours the
 * new one and stores it in m_hover; leaveEvent clears the row and forgets it. Both change the
 * cells through SetRowBackground.
 */
#include "COwerTableView.h"

#include <QWheelEvent>

namespace {

const QColor kHoverBackground(29, 34, 40);

} // namespace

COwerTableView::COwerTableView(QWidget* parent) : QTableView(parent)
{
    connect(this, &QAbstractItemView::entered, this, &COwerTableView::OnEntered);
}

void COwerTableView::SetWheelEnabled(bool enabled)
{
    m_wheelEnabled = enabled;
}

bool COwerTableView::IsWheelEnabled() const
{
    return m_wheelEnabled;
}

int COwerTableView::HoverRow() const
{
    return m_hover.isValid() ? m_hover.row() : -1;
}

void COwerTableView::wheelEvent(QWheelEvent* event)
{
    // A wheel event that is not passed on stays accepted, so it does not scroll a parent widget
    // instead.
    if (m_wheelEnabled)
        QTableView::wheelEvent(event);
}

void COwerTableView::leaveEvent(QEvent* event)
{
    SetRowBackground(HoverRow(), QBrush(Qt::transparent));
    m_hover = QPersistentModelIndex();
    QTableView::leaveEvent(event);
}

void COwerTableView::SetHoverRow(int row)
{
    m_hover = model() && row >= 0 ? QPersistentModelIndex(model()->index(row, 0, rootIndex())) : QPersistentModelIndex();
}

void COwerTableView::OnEntered(const QModelIndex& index)
{
    const int hover = HoverRow();
    if (hover != -1 && hover != index.row())
        SetRowBackground(hover, QBrush(Qt::transparent));
    SetRowBackground(index.row(), QBrush(kHoverBackground));
    SetHoverRow(index.row());
}

void COwerTableView::SetRowBackground(int row, const QBrush& brush)
{
    QAbstractItemModel* rows = model();
    // The -1 that HoverRow returns without a mark ends here, as does a row beyond the model's
    // current count.
    if (!rows || row < 0 || row >= rows->rowCount(rootIndex()))
        return;
    for (int column = 0; column < rows->columnCount(rootIndex()); ++column)
        rows->setData(rows->index(row, column, rootIndex()), brush, Qt::BackgroundRole);
}
