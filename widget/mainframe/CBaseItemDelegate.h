#pragma once

#include "kestwidget_export.h"

#include <QItemDelegate>

// Base of the cell painters of the trade record tables: it knows the row under the mouse
// (-1 none), which the derived painters draw as hovered. CTradeTableView keeps it current.
class KESTWIDGET_EXPORT CBaseItemDelegate : public QItemDelegate
{
    Q_OBJECT

public:
    explicit CBaseItemDelegate(QObject* parent = nullptr);

    void SetHoverRow(int row);
    int GetHoverRow() const;

protected:
    int m_nHoverRow = -1;
};
