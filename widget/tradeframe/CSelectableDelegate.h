#pragma once

#include "CCommonDelegate.h"
#include "kestwidget_export.h"

// A cell painter that first fills the cell with the model's background colour (role 8),
// which a CSelectableTableModel sets for the hovered or pressed cell and its row, and then
// paints the cell as its base does.
class KESTWIDGET_EXPORT CSelectableDelegate : public CCommonDelegate
{
    Q_OBJECT

public:
    explicit CSelectableDelegate(QObject* parent = nullptr);
    ~CSelectableDelegate() override;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
