/*
 * Paints the cells of the fast-trade order list from comma-separated text. The paint method splits
 * the text and picks a drawing by column, most of them through the shared two-line helper. Column
 * 0 goes through the virtual PaintBadges, which the ST painter extends: it draws the base badges
 * first, then uses the returned rectangle to line up the connector between linked orders.
 */
#include "FastTodayEntrustDelegates.h"

#include "CStyleConfig.h"
#include "TradeDefinitions.h"

#include <QPainter>

namespace {

constexpr int kCancelColumn = 5;
constexpr int kDetailsColumn = 6;
constexpr int kTextColumn = 7;
constexpr int kCancelInset = 5;
constexpr int kDetailsInset = 7;
constexpr int kSecondLinePixels = 10;
constexpr int kUnlinked = 2;

// Splits the cell into two equal lines with 5 pixels free above and below: a height of 40 gives
// lines of 15, at offsets 5 and 20. An empty part is skipped without moving the other. The pen and
// the smaller font stay set on the painter, so the caller has to save and restore it.
void DrawTwoLines(QPainter* painter, const QRect& cell, const QString& upper, const QString& lower, int alignment)
{
    const CStyleConfig* style = CStyleConfig::GetInstance();
    const int lineHeight = cell.height() / 2 - 5;
    const QRect first(cell.left(), cell.top() + 5, cell.width(), lineHeight);
    const QRect second(cell.left(), first.top() + first.height(), cell.width(), lineHeight);
    if (!upper.isEmpty()) {
        painter->setPen(style->TableFontColor());
        painter->drawText(first, alignment, upper);
    }
    if (!lower.isEmpty()) {
        QFont small = painter->font();
        small.setPixelSize(kSecondLinePixels);
        painter->setFont(small);
        painter->setPen(style->LossPriceFontColor());
        painter->drawText(second, alignment, lower);
    }
}

} // namespace

FastModeWolrddelegateData::FastModeWolrddelegateData(int columns, QObject* parent)
    : CBaseRecordDelegate(columns, parent)
{
}

void FastModeWolrddelegateData::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                      const QModelIndex& index) const
{
    painter->save();
    const QString text = BeginCell(painter, option, index);
    const QStringList parts = text.split(QLatin1Char(','));
    const CStyleConfig* style = CStyleConfig::GetInstance();
    const QRect& cell = option.rect;
    switch (index.column()) {
    case 0:
        PaintBadges(painter, cell, parts);
        break;
    case 1: {
        // Name and code: the name may hold a ",", the code never does.
        const int comma = text.lastIndexOf(QLatin1Char(','));
        // Splitting at the last comma turns "A,B,700" into "A,B" above and "700" below; without a
        // comma the whole text goes on the upper line.
        DrawTwoLines(painter, cell, comma < 0 ? text : text.left(comma), comma < 0 ? QString() : text.mid(comma + 1),
                     AlignmentOf(index));
        break;
    }
    case 3:
    case 4:
        // value() gives an empty string for a missing part, so short texts just leave a line
        // blank.
        DrawTwoLines(painter, cell, parts.value(0), parts.value(1), AlignmentOf(index));
        break;
    case 2: {
        const QString stop = parts.value(1);
        // "10.5,9.8,10.4" draws "10.5(9.8)" above and "10.4" below; with an empty second part the
        // upper line is just "10.5".
        const QString upper = stop.isEmpty() ? parts.value(0) : QStringLiteral("%1(%2)").arg(parts.value(0), stop);
        DrawTwoLines(painter, cell, upper, parts.value(2), AlignmentOf(index));
        break;
    }
    case kCancelColumn:
        DrawSprite(painter, option, style->IconRecall(), kRecallHeight, text != QLatin1String("1"), kCancelInset);
        break;
    case kDetailsColumn:
        DrawSprite(painter, option, style->IconDetails(), kRecallHeight, false, kDetailsInset);
        break;
    case kTextColumn:
        DrawCellText(painter, option, index, text, style->TableFontColor());
        break;
    default:
        break;
    }
    painter->restore();
}

QRect FastModeWolrddelegateData::PaintBadges(QPainter* painter, const QRect& cell, const QStringList& parts) const
{
    const QPixmap market = Picture(GetContractIcon(parts.value(0)));
    // Without a market picture the CFD badge is not drawn either, as its place is derived from the
    // market badge.
    if (market.isNull())
        return QRect();
    const QRect badge(cell.left() + kBadgeInset, cell.top() + kBadgeTop, market.width(), market.height());
    painter->drawPixmap(badge.topLeft(), market);
    if (parts.value(2) == QLatin1String("CfdOnStock"))
        painter->drawPixmap(badge.left(), badge.bottom() + 3, Picture(CStyleConfig::GetInstance()->IconContractCFD()));
    return badge;
}

FastModeSTdelegateData::FastModeSTdelegateData(int columns, QObject* parent)
    : FastModeWolrddelegateData(columns, parent)
{
}

QRect FastModeSTdelegateData::PaintBadges(QPainter* painter, const QRect& cell, const QStringList& parts) const
{
    const QRect badge = FastModeWolrddelegateData::PaintBadges(painter, cell, parts);
    bool isNumber = false;
    const int link = parts.value(1).toInt(&isNumber);
    // An empty or missing link part fails the conversion and counts as unlinked.
    if (!isNumber || link == kUnlinked)
        return badge;
    // Without a market badge the connector still meets its partner's.
    const int left = cell.left() + kBadgeInset;
    // Starts at the middle of the badge, or at the middle of the cell without one: 20 pixels down
    // in a 40-pixel row.
    const int middle = badge.isNull() ? cell.center().y() + 1 : badge.top() + badge.height() / 2;
    // The vertical line runs 5 pixels inside the cell. It stops at the cell's edge, so the two
    // halves join only when the linked orders are in adjacent rows, with link 0 above link 1.
    const int x = left - 7;
    painter->setPen(CStyleConfig::GetInstance()->AssociatedOrderLine());
    painter->drawLine(x, middle, left - 1, middle);
    // 0 starts a pair and reaches down to its partner, 1 ends it and reaches up.
    if (link == 0)
        painter->drawLine(x, middle, x, cell.bottom());
    else if (link == 1)
        painter->drawLine(x, middle, x, cell.top());
    return badge;
}
