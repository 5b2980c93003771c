#pragma once

#include "kestwidget_export.h"

#include <QStyledItemDelegate>

// The item painter of the order panels' drop-downs: 26 px rows, the text in 12 px light
// on the list's own background, the selected row filled with the table selection colour.
class KESTWIDGET_EXPORT ItemsDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit ItemsDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
