/*
 * Paints the items of a drop-down list itself, without calling the base class, so icons, check
 * marks and hover effects don't appear. The painter's state is saved and restored around it, so
 * pen and font don't leak into the next item.
 */
#include "ItemsDelegate.h"

#include "CStyleConfig.h"

#include <QPainter>

namespace {

constexpr int kRowHeight = 26;
constexpr int kTextIndent = 6;
constexpr int kTextPixelSize = 12;

} // namespace

ItemsDelegate::ItemsDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

void ItemsDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    painter->save();
    if (option.state & QStyle::State_Selected)
        painter->fillRect(option.rect, CStyleConfig::GetInstance()->TableRowSelected());
    // Only the family is taken from the view; its size and weight have no effect here.
    QFont font;
    font.setFamily(option.font.family());
    font.setPixelSize(kTextPixelSize);
    painter->setFont(font);
    painter->setPen(QColor(0xF7, 0xFB, 0xFF));
    painter->drawText(option.rect.adjusted(kTextIndent, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                      index.data(Qt::DisplayRole).toString());
    painter->restore();
}

QSize ItemsDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    return {option.rect.width(), kRowHeight};
}
