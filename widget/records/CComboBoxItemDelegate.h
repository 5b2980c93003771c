#pragma once

#include "kestwidget_export.h"

#include <QStyledItemDelegate>

// The rows of the IPO quantity list: 26 pixels high, light blue text, the selected row
// on the table's selection colour.
class KESTWIDGET_EXPORT CComboBoxItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit CComboBoxItemDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
