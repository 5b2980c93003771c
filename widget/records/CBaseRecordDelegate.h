#pragma once

#include "CBaseItemDelegate.h"
#include "kestwidget_export.h"

#include <QColor>
#include <QPixmap>
#include <QStyleOptionViewItem>

// What the painters of the record tables share: the column count of their table, the
// common start of every cell (its text, the 12-pixel font, the hover and selection fills)
// and the pictures they draw: text, sprite buttons and market badges. Pictures are read
// once per path and kept in Qt's pixmap cache, never per paint.
class KESTWIDGET_EXPORT CBaseRecordDelegate : public CBaseItemDelegate
{
    Q_OBJECT

public:
    static constexpr int kSpriteFrameWidth = 40;
    static constexpr int kButtonHeight = 20;
    static constexpr int kRecallHeight = 26;

    explicit CBaseRecordDelegate(int columns, QObject* parent = nullptr);

    int Columns() const { return m_columns; }

    // The picture of a resource or file path, from the cache after the first read; null
    // for an empty or unreadable path.
    static QPixmap Picture(const QString& path);
    // The x of a sprite strip's frame for a cell: 120 disabled, else 80 with focus, 40
    // under the mouse, 0.
    static int SpriteFrame(const QStyleOptionViewItem& option, bool disabled);

protected:
    // The cell's text, with the font set and the hover and selection fills painted.
    QString BeginCell(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
    static int AlignmentOf(const QModelIndex& index);
    static void DrawText(QPainter* painter, const QRect& rect, const QString& text, int alignment, const QColor& color);
    // The text in the whole cell with the model's alignment for its column.
    static void DrawCellText(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                             const QString& text, const QColor& color);
    // One frame of a sprite strip inset pixels from the cell's left edge, vertically centred.
    static void DrawSprite(QPainter* painter, const QStyleOptionViewItem& option, const QString& path,
                           int frameHeight, bool disabled, int inset = 0);
    // A picture with its left edge at x, vertically centred in the cell; the rectangle it
    // took (empty when there is no picture).
    static QRect DrawPicture(QPainter* painter, const QRect& cell, const QString& path, int x);
    // The market badge of a market code, its left edge half its width into the cell.
    static void DrawMarketBadge(QPainter* painter, const QRect& cell, const QString& market);
    // The CFD badge when the asset type is "CfdOnStock", nothing otherwise.
    static void DrawCfdBadge(QPainter* painter, const QRect& cell, const QString& assetType);

    static const QColor& TextColor();

private:
    const int m_columns;
};
