/*
 * Answers a view's queries straight from the public members, without a cache of its own. The row
 * count comes from the row list and the column count from the header texts, so a cell query is
 * checked against the list, the row's own length and a null cell before anything is read.
 */
#include "CBaseTableModel.h"

CBaseTableModel::CBaseTableModel(QObject* parent)
    : QAbstractTableModel(parent)
{
    // Runs before data() can wrap a Decoration in a QVariant.
    Decoration::RegisterMetaType();
}

CBaseTableModel::~CBaseTableModel()
{
    qDeleteAll(m_decorations);
}

int CBaseTableModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a cell, and cells of a flat table have no children.
    if (parent.isValid() || !m_pRowData)
        return 0;
    return m_pRowData->size();
}

int CBaseTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_headerList.size();
}

QVariant CBaseTableModel::data(const QModelIndex& index, int role) const
{
    // An index may outlive its row: with 3 rows left, one for row 3 gives an empty value.
    if (!m_pRowData || !index.isValid() || index.row() >= m_pRowData->size())
        return QVariant();
    // Rows may be shorter than the header: their missing cells have no data.
    const TableRow& row = m_pRowData->at(index.row());
    if (index.column() >= row.size())
        return QVariant();
    const TableCell* cell = row.at(index.column());
    if (!cell)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        return cell->text;
    case Qt::DisplayPropertyRole:
        return cell->colorType;
    case Qt::DecorationRole:
        // The list may be shorter than the header or hold nulls; such columns get no decoration.
        // The variant carries a copy, not the model's pointer.
        if (index.column() < m_decorations.size() && m_decorations.at(index.column()))
            return QVariant::fromValue(*m_decorations.at(index.column()));
        return QVariant();
    default:
        return QVariant();
    }
}

QVariant CBaseTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (section < 0 || section >= m_headerList.size())
        return QVariant();
    // Answered before the orientation is looked at, so a vertical section below the column count
    // gets an alignment too.
    if (role == Qt::TextAlignmentRole) {
        if (section < m_decorations.size() && m_decorations.at(section))
            return m_decorations.at(section)->alignment;
        return QVariant();
    }
    if (role == Qt::DisplayRole && orientation == Qt::Horizontal)
        return m_headerList.at(section);
    return QVariant();
}
