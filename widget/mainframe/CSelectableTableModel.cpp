#include "CSelectableTableModel.h"

#include "CStyleConfig.h"

CSelectableTableModel::CSelectableTableModel(QObject* parent)
    : CBaseTableModel(parent)
{
}

void CSelectableTableModel::SetSelection(const QModelIndex& index, const QColor& rowColor, const QColor& cellColor)
{
    m_selectedIndex = index;
    m_rowColor = rowColor;
    m_cellColor = cellColor;
    RefreshRow(index.row());
}

void CSelectableTableModel::RefreshRow(int row)
{
    // Rows outside the table (no selection yet: -1) have no cells to announce.
    const int columns = columnCount();
    for (int column = 0; column < columns; ++column) {
        for (const int changed : {m_nSelectedRow, row}) {
            const QModelIndex cell = index(changed, column);
            if (cell.isValid())
                emit dataChanged(cell, cell);
        }
    }
    m_nSelectedRow = row;
}

QVariant CSelectableTableModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::BackgroundRole)
        return CBaseTableModel::data(index, role);
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return QVariant();
    QColor color;
    if (index == m_selectedIndex)
        color = m_cellColor;
    else if (index.row() != m_selectedIndex.row())
        color = CStyleConfig::GetInstance()->TradeBGColor();
    else
        color = m_rowColor;
    // An unset colour leaves the view's own background.
    return color.isValid() ? QVariant(color) : QVariant();
}
