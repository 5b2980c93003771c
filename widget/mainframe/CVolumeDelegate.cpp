/*
 * Paints a cell's text with a direction arrow beside it and reports the width this takes. paint
 * and sizeHint read the same roles and share TextBoxWidth and DirectionIcon, so a change to the
 * geometry of one needs the same change in the other. The arrow is drawn first; its width then
 * shifts the rectangle in which the text is drawn as a button.
 */
#include "CVolumeDelegate.h"

#include "CStyleConfig.h"
#include "Decoration.h"
#include "KestConfig.h"

#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QStyleOptionButton>

namespace {

// Any colour mode other than "red_up" gets the green-up icons. An unknown direction gives an empty
// path, which callers test before building a pixmap.
QString DirectionIcon(int direction)
{
    const CStyleConfig* style = CStyleConfig::GetInstance();
    const bool redUp = KestConfig::getInstance()->getColorMode() == QLatin1String("red_up");
    switch (direction) {
    case 0:
        return style->IconVolNormal();
    case 1:
        return redUp ? style->RedupIconVolUp() : style->GreenupIconVolUp();
    case 2:
        return redUp ? style->RedupIconVolDown() : style->GreenupIconVolDown();
    default:
        return QString();
    }
}

} // namespace

CVolumeDelegate::CVolumeDelegate(QObject* parent)
    : CCommonDelegate(parent)
{
}

QSize CVolumeDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // What paint takes: the text's box, the arrow and the distance from the aligned edge.
    const QString text = index.data(Qt::DisplayRole).toString();
    const Decoration decoration = index.data(Qt::DecorationRole).value<Decoration>();
    int width = TextBoxWidth(text);
    // Centred cells are painted without the offset. With a text box of 44, an offset of 10 and an
    // arrow of 12, a left-aligned cell needs 66 and a centred one 56.
    if (!(decoration.alignment & Qt::AlignHCenter))
        width += decoration.offset;
    if (decoration.flag && text != QLatin1String("--")) {
        const QString path = DirectionIcon(index.data(Qt::DisplayPropertyRole).toInt());
        const QPixmap picture = path.isEmpty() ? QPixmap() : QPixmap(path);
        width += picture.isNull() ? 0 : picture.width();
    }
    return QSize(width, CCommonDelegate::sizeHint(option, index).height());
}

int CVolumeDelegate::TextBoxWidth(const QString& text) const
{
    // Measured in the font the template button writes it with.
    return TextWidth(text) + 4;
}

void CVolumeDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const int direction = index.data(Qt::DisplayPropertyRole).toInt();
    const QString text = index.data(Qt::DisplayRole).toString();
    const Decoration decoration = index.data(Qt::DecorationRole).value<Decoration>();
    const Qt::Alignment alignment(decoration.alignment);
    const QRect cell = option.rect;

    QStyleOptionButton button = ButtonOption(option, text);
    const int textWidth = TextBoxWidth(text);

    // Stays 0 when no arrow is drawn or its picture fails to load, so the text then starts right
    // at the offset.
    int iconWidth = 0;
    if (text != QLatin1String("--") && decoration.flag) {
        const QString path = DirectionIcon(direction);
        const QPixmap picture = path.isEmpty() ? QPixmap() : QPixmap(path);
        if (!picture.isNull()) {
            iconWidth = picture.width();
            QRect iconRect = cell;
            // QRect::right() is the last pixel inside, hence the + 1 for right alignment. In a
            // cell from 100 to 179 with offset 10, arrow 12 and text box 44, the arrow starts at
            // 180 - 10 - 12 = 158 and the text at 114, so the text ends just before the arrow.
            if (alignment & Qt::AlignLeft)
                iconRect.setLeft(cell.left() + decoration.offset);
            else if (alignment & Qt::AlignRight)
                iconRect.setLeft(cell.right() + 1 - decoration.offset - iconWidth);
            else // beside the centred text, on its left
                iconRect.setLeft(qMax(cell.left(), cell.center().x() - textWidth / 2 - iconWidth));
            // setLeft keeps the right edge in place and so changes the width; the arrow's own
            // width has to be set afterwards.
            iconRect.setWidth(iconWidth);
            TemplateButton()->style()->drawItemPixmap(painter, iconRect, Qt::AlignCenter, picture);
        }
    }

    // Centred text keeps the whole cell as its rectangle, so the arrow does not push it aside.
    QRect textRect = cell;
    if (alignment & Qt::AlignLeft)
        textRect = QRect(cell.left() + decoration.offset + iconWidth, cell.top(), textWidth, cell.height());
    else if (alignment & Qt::AlignRight)
        textRect = QRect(cell.right() + 1 - decoration.offset - iconWidth - textWidth, cell.top(), textWidth,
                         cell.height());
    button.rect = textRect;
    DrawButton(painter, button, direction);
}
