#pragma once

#include "kestplugin_export.h"

#include <QStyledItemDelegate>

// Paints the search results: the row under the mouse filled with "#252C33", and no
// focus frame around the current cell.
class KESTPLUGIN_EXPORT TableDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit TableDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

public slots:
    void onHoverIndexChanged(int row, int column);

private:
    int m_hoverRow = 0;
};
