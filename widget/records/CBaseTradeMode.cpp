/*
 * Serves stored rows of strings to Qt's table views. Requests for a cell's text or alignment go to
 * cellText and Alignment, which a subclass supplies; CellText and AlignmentBy apply the rules it
 * can choose from. The headers alone set the column count, so without them no cell has text.
 */
#include "CBaseTradeMode.h"

namespace {

const QString kDashes = QStringLiteral("----");

} // namespace

CBaseTradeMode::CBaseTradeMode(QObject* parent)
    : QAbstractTableModel(parent)
{
}

void CBaseTradeMode::SetHeaders(const QStringList& headers)
{
    m_headers = headers;
}

void CBaseTradeMode::SetRowData(const QVector<QStringList>& rows)
{
    // The rows must change between these two calls, so that views drop the indexes they hold into
    // the old rows.
    beginResetModel();
    m_rows = rows;
    endResetModel();
}

int CBaseTradeMode::rowCount(const QModelIndex&) const
{
    return m_rows.size();
}

int CBaseTradeMode::columnCount(const QModelIndex&) const
{
    return m_headers.size();
}

QVariant CBaseTradeMode::CellText(int row, int column, EEmptyCells rule) const
{
    const int columns = m_headers.size();
    if (row < 0 || row >= m_rows.size() || column < 0 || column >= columns)
        return QVariant();
    // Tested before the text is read, so under these rules even a filled last cell shows blank;
    // with 8 headers that is column 7.
    if (rule != EEmptyCells::Dashes && column == columns - 1)
        return QString();
    const QString text = m_rows[row].value(column);
    if (!text.isEmpty())
        return text;
    return rule == EEmptyCells::Blank ? QString() : kDashes;
}

int CBaseTradeMode::AlignmentBy(const SAlignRule& rule, int column) const
{
    const int columns = m_headers.size();
    // With 8 headers, an entry of 1 matches column 7.
    for (int fromEnd : rule.leftFromEnd)
        if (column == columns - fromEnd)
            return kAlignLeft;
    if (rule.left.contains(column))
        return kAlignLeft;
    if (rule.right.contains(column))
        return kAlignRight;
    return kAlignCenter;
}

QVariant CBaseTradeMode::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    if (role == Qt::DisplayRole)
        return cellText(index.row(), index.column());
    if (role == Qt::TextAlignmentRole)
        return Alignment(index.column());
    return QVariant();
}

QVariant CBaseTradeMode::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::TextAlignmentRole)
        return Alignment(section);
    if (role == Qt::DisplayRole && orientation == Qt::Horizontal && section >= 0 && section < m_headers.size())
        return m_headers.at(section);
    return QVariant();
}
