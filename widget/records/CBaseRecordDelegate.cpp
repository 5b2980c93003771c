/*
 * Draws the parts that record table cells are made of. A painter calls BeginCell first, for the
 * font and the row fills, then lays text, sprites or badges over them. Pictures come through
 * Picture, and a null one makes the drawing helpers leave the cell as it is. The painter's font
 * and pen are changed here and not put back.
 */
#include "CBaseRecordDelegate.h"

#include "CStyleConfig.h"
#include "TradeDefinitions.h"

#include <QPainter>
#include <QPixmapCache>

CBaseRecordDelegate::CBaseRecordDelegate(int columns, QObject* parent)
    : CBaseItemDelegate(parent)
    , m_columns(columns)
{
}

QPixmap CBaseRecordDelegate::Picture(const QString& path)
{
    if (path.isEmpty())
        return QPixmap();
    // Qt's pixmap cache is shared by the whole application; the prefix keeps these entries apart
    // from others.
    const QString key = QStringLiteral("kest-record:") + path;
    QPixmap picture;
    // The cache may drop entries when it is full, in which case the path is read again here.
    if (!QPixmapCache::find(key, &picture)) {
        picture.load(path);
        // An unreadable path is remembered too, as an empty picture.
        QPixmapCache::insert(key, picture);
    }
    return picture;
}

// The order of the tests decides: a focused cell under the mouse gets 80, not 40, and a disabled
// one gets 120 whatever its state.
int CBaseRecordDelegate::SpriteFrame(const QStyleOptionViewItem& option, bool disabled)
{
    if (disabled)
        return 3 * kSpriteFrameWidth;
    if (option.state & QStyle::State_HasFocus)
        return 2 * kSpriteFrameWidth;
    if (option.state & QStyle::State_MouseOver)
        return kSpriteFrameWidth;
    return 0;
}

const QColor& CBaseRecordDelegate::TextColor()
{
    static const QColor color(QStringLiteral("#F7FBFF"));
    return color;
}

QString CBaseRecordDelegate::BeginCell(QPainter* painter, const QStyleOptionViewItem& option,
                                       const QModelIndex& index) const
{
    // Only the family is taken over from the option, so its size and weight do not reach the
    // cells.
    QFont font;
    font.setFamily(option.font.family());
    font.setPixelSize(12);
    painter->setFont(font);
    const CStyleConfig* style = CStyleConfig::GetInstance();
    if (index.row() == m_nHoverRow)
        painter->fillRect(option.rect, style->TableRowHover());
    // Filled after the hover colour, so on a row that is both, the selection lies on top.
    if (option.state & QStyle::State_Selected)
        painter->fillRect(option.rect, style->TableRowSelected());
    return index.data(Qt::DisplayRole).toString();
}

int CBaseRecordDelegate::AlignmentOf(const QModelIndex& index)
{
    // A model that returns nothing for this role yields 0, no alignment flags.
    return index.data(Qt::TextAlignmentRole).toInt();
}

void CBaseRecordDelegate::DrawText(QPainter* painter, const QRect& rect, const QString& text, int alignment,
                                   const QColor& color)
{
    if (text.isEmpty())
        return;
    painter->setPen(color);
    painter->drawText(rect, alignment, text);
}

void CBaseRecordDelegate::DrawCellText(QPainter* painter, const QStyleOptionViewItem& option,
                                       const QModelIndex& index, const QString& text, const QColor& color)
{
    DrawText(painter, option.rect, text, AlignmentOf(index), color);
}

void CBaseRecordDelegate::DrawSprite(QPainter* painter, const QStyleOptionViewItem& option, const QString& path,
                                     int frameHeight, bool disabled, int inset)
{
    const QPixmap strip = Picture(path);
    if (strip.isNull())
        return;
    const QRect& cell = option.rect;
    // For a cell with top 0 and height 30, center().y() is 14, so a 20-pixel frame starts at 15 -
    // 10 = 5 and leaves 5 pixels on either side.
    const QPoint at(cell.left() + inset, cell.center().y() + 1 - frameHeight / 2);
    painter->drawPixmap(at, strip, QRect(SpriteFrame(option, disabled), 0, kSpriteFrameWidth, frameHeight));
}

QRect CBaseRecordDelegate::DrawPicture(QPainter* painter, const QRect& cell, const QString& path, int x)
{
    const QPixmap picture = Picture(path);
    if (picture.isNull())
        return QRect();
    const QRect place(x, cell.center().y() + 1 - picture.height() / 2, picture.width(), picture.height());
    painter->drawPixmap(place.topLeft(), picture);
    return place;
}

void CBaseRecordDelegate::DrawMarketBadge(QPainter* painter, const QRect& cell, const QString& market)
{
    const QString path = GetContractIcon(market);
    // Fetched here just for its width; a null picture has width 0, and DrawPicture then draws
    // nothing.
    const QPixmap picture = Picture(path);
    DrawPicture(painter, cell, path, cell.x() + picture.width() / 2);
}

void CBaseRecordDelegate::DrawCfdBadge(QPainter* painter, const QRect& cell, const QString& assetType)
{
    if (assetType != QLatin1String("CfdOnStock"))
        return;
    const QString path = CStyleConfig::GetInstance()->IconContractCFD();
    DrawPicture(painter, cell, path, cell.x() + Picture(path).width() / 2);
}
