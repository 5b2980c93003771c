#pragma once

#include "Decoration.h"
#include "TableCell.h"
#include "kestwidget_export.h"

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>

// A read-only table over rows of cells that it does not own: display text (role 0), the
// cell's colour role (role 27, Qt::DisplayPropertyRole) and the column's Decoration
// (role 1); the header gives its texts (role 0, horizontal) and the columns' alignments
// (role 7). As many columns as header texts.
//
// The owning view or a derived model fills the members directly and then resets the
// model (CBaseTableView::UpdateUI), so that the views read everything again.
class KESTWIDGET_EXPORT CBaseTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit CBaseTableModel(QObject* parent = nullptr);
    ~CBaseTableModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The rows shown; not owned (the view keeps them). None: an empty table.
    TableRowList* m_pRowData = nullptr;
    QStringList m_headerList;
    // One per column from the first; owned, deleted with the model.
    QList<Decoration*> m_decorations;
};
