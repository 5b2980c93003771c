/*
 * Filters rows by exact display text per source column, kept in m_Filters. A row has to match each
 * stored entry, so filters on two columns narrow each other.
 */
#include "SortFilterProxyModel.h"

SortFilterProxyModel::SortFilterProxyModel(QObject* parent) : QSortFilterProxyModel(parent) {}

void SortFilterProxyModel::setColumnFilter(int column, const QString& text)
{
    const int columns = sourceModel() ? sourceModel()->columnCount() : 0;
    // A column outside the source model, such as -1, or a missing model drops all filters.
    if (column < 0 || column >= columns) {
        m_Filters.clear();
        return;
    }
    if (text.isEmpty())
        m_Filters.remove(column);
    else
        m_Filters.insert(column, text);
}

bool SortFilterProxyModel::filterAcceptsRow(int source_row, const QModelIndex& source_parent) const
{
    for (auto it = m_Filters.cbegin(); it != m_Filters.cend(); ++it) {
        const QModelIndex cell = sourceModel()->index(source_row, it.key(), source_parent);
        // Whole-text, case-sensitive comparison: "AB" matches neither "ab" nor "ABC". With no
        // filters the loop is skipped and the row passes.
        if (cell.data(Qt::DisplayRole).toString() != it.value())
            return false;
    }
    return true;
}
