/*
 * Paints a quote-list cell in layers: the pinned background first, the standard cell over it, and
 * the drop line last. Pinning is looked up in CInstrumentListCenter at paint time from the row's
 * key text, so no pinned state is kept here. The setters store values without asking for a
 * repaint, so a change shows when the cells concerned are next painted.
 */
#include "TableViewDelegate.h"

#include "CInstrumentListCenter.h"

#include <QAbstractItemModel>
#include <QPainter>

namespace {

const QColor kPinnedBackground(0x29, 0x2E, 0x33);

bool IsWatchListType(Market::EMarketType type)
{
    // The range test needs the watch-list values to stay contiguous in the enum, with OPTIONAL_ALL
    // first and OPTIONAL_FUTURES last.
    return type >= Market::OPTIONAL_ALL && type <= Market::OPTIONAL_FUTURES;
}

} // namespace

TableViewDelegate::TableViewDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

void TableViewDelegate::SetMarketType(Market::EMarketType type, QAbstractItemModel* model)
{
    m_marketType = type;
    m_model = model;
}

Market::EMarketType TableViewDelegate::MarketType() const
{
    return m_marketType;
}

void TableViewDelegate::SetPressedRow(int row)
{
    m_pressedRow = row;
}

int TableViewDelegate::PressedRow() const
{
    return m_pressedRow;
}

void TableViewDelegate::SetDropIndicatorRow(int row)
{
    m_dropIndicatorRow = row;
}

int TableViewDelegate::DropIndicatorRow() const
{
    return m_dropIndicatorRow;
}

void TableViewDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem cell(option);
    // A selected row keeps its rise and fall colours.
    const QVariant foreground = index.data(Qt::ForegroundRole);
    if (foreground.canConvert<QBrush>()) {
        const QBrush brush = qvariant_cast<QBrush>(foreground);
        // A brush of style NoBrush is passed over, which leaves the palette's own selected-text
        // colour in place.
        if (brush.style() != Qt::NoBrush)
            cell.palette.setBrush(QPalette::HighlightedText, brush);
    }
    cell.state &= ~QStyle::State_HasFocus;

    if (IsPinnedRow(index.row()))
        painter->fillRect(cell.rect, kPinnedBackground);
    QStyledItemDelegate::paint(painter, cell, index);

    // Drawn over the cell: a pinned or hovered background must not hide where the row lands.
    if (m_dropIndicatorRow >= 0 && index.row() == m_dropIndicatorRow) {
        painter->save();
        painter->setPen(QPen(Qt::white, 1));
        const QRect& r = cell.rect;
        // With row 5 pressed, an indicator on row 2 draws along its top edge and one on row 8
        // along its bottom edge; on row 5 itself it takes the bottom.
        const int y = m_dropIndicatorRow < m_pressedRow ? r.top() : r.bottom();
        painter->drawLine(r.left(), y, r.right(), y);
        painter->restore();
    }
}

bool TableViewDelegate::IsPinnedRow(int row) const
{
    if (!IsWatchListType(m_marketType) || !m_model)
        return false;
    // The split is at the first dot, so "A.B.C" gives exchange "A" and code "B.C". Text without a
    // dot (-1) or with nothing before it (0) counts as not pinned.
    const QString text = m_model->index(row, 0).data().toString();
    const int dot = text.indexOf(QLatin1Char('.'));
    if (dot <= 0)
        return false;
    return CInstrumentListCenter::GetInstance()->GetInstrumentIsTop(
        instrument_key(text.left(dot), text.mid(dot + 1)));
}
