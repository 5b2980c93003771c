/*
 * Draws a row background first and lets the standard delegate paint text and selection over it.
 * The hover row comes from the table's cellEntered signal; storing it repaints nothing, so the
 * table's viewport must be updated separately.
 */
#include "TableDelegate.h"

#include <QPainter>

TableDelegate::TableDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

void TableDelegate::onHoverIndexChanged(int row, int column)
{
    Q_UNUSED(column)
    m_hoverRow = row;
}

void TableDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (index.row() == m_hoverRow) {
        painter->fillRect(option.rect, QColor(QStringLiteral("#252C33")));
    } else {
        const QVariant background = index.data(Qt::BackgroundRole);
        if (background.canConvert<QBrush>())
            painter->fillRect(option.rect, background.value<QBrush>());
    }
    QStyleOptionViewItem plain(option);
    // The option is const, so the focus flag is removed from a copy.
    plain.state &= ~QStyle::State_HasFocus;
    QStyledItemDelegate::paint(painter, plain, index);
}
