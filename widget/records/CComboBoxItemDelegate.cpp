/*
 * Paints each list row directly, without the style's own item drawing: a selection fill, then the
 * display text.
 */
#include "CComboBoxItemDelegate.h"

#include "CStyleConfig.h"

#include <QPainter>

CComboBoxItemDelegate::CComboBoxItemDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

void CComboBoxItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const
{
    // Keeps the font and pen set below from carrying over to whatever the view paints next.
    painter->save();
    QFont font(option.font.family());
    font.setPixelSize(12);
    painter->setFont(font);
    if (option.state & QStyle::State_Selected)
        painter->fillRect(option.rect, CStyleConfig::GetInstance()->TableRowSelected());
    painter->setPen(QColor(QStringLiteral("#8AB8FF")));
    // Just the left edge moves, so a 100-pixel row leaves 94 for the text.
    painter->drawText(option.rect.adjusted(6, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                      index.data(Qt::DisplayRole).toString());
    painter->restore();
}

QSize CComboBoxItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    return {option.rect.width(), 26};
}
