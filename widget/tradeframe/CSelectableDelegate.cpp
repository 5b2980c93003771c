/*
 * Fills a cell's background before the base paints, since a later fill would cover the text.
 */
#include "CSelectableDelegate.h"

#include <QPainter>

CSelectableDelegate::CSelectableDelegate(QObject* parent)
    : CCommonDelegate(parent)
{
}

CSelectableDelegate::~CSelectableDelegate() = default;

void CSelectableDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QColor background = index.data(Qt::BackgroundRole).value<QColor>();
    // Without a colour from the model the cell gets no fill.
    if (background.isValid())
        painter->fillRect(option.rect, background);
    CCommonDelegate::paint(painter, option, index);
}
