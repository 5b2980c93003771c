#pragma once

#include "CBaseTableModel.h"
#include "kestwidget_export.h"

#include <QColor>
#include <QModelIndex>

// A table model that marks one selected cell and its row through the background role
// (role 8): the selected cell in the cell colour, the rest of its row in the row colour,
// every other row in the style holder's trade background colour.
class KESTWIDGET_EXPORT CSelectableTableModel : public CBaseTableModel
{
    Q_OBJECT

public:
    explicit CSelectableTableModel(QObject* parent = nullptr);

    // Selects the cell and repaints the rows of the old and the new selection.
    void SetSelection(const QModelIndex& index, const QColor& rowColor, const QColor& cellColor);
    // Announces a change of every cell of the previously selected row and of the new row,
    // which becomes the selected row.
    void RefreshRow(int row);

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    QModelIndex m_selectedIndex;
    QColor m_rowColor;
    QColor m_cellColor;
    int m_nSelectedRow = -1;
};
