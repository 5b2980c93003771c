/*
 * Paints one text inside a graphics scene, decoding it anew on every paint. The constructor used
 * fills either the rectangle or the position, and paint picks the form from the rectangle's size.
 * Text and appearance are the item's own copies, so the caller's objects may go after
 * construction.
 */
#include "VornQtGDILayerTextElement.h"

#include "VornQtGDIMath.h"
#include "VornQtGDIQtConvert.h"

#include <QPainter>
#include <QTextOption>

VornQtGDILayerTextElement::VornQtGDILayerTextElement(const std::string& text, const VornQtGDIPointF& position,
                                                     const VornQtGDITextElementAppearance* appearance)
    : text(text), position(position)
{
    // A null appearance is allowed and leaves the default look.
    if (appearance)
        this->appearance = *appearance;
    setAcceptHoverEvents(true);
}

VornQtGDILayerTextElement::VornQtGDILayerTextElement(const std::string& text, const VornQtGDIRect& rect,
                                                     const VornQtGDITextElementAppearance* appearance)
    : text(text), rect(rect)
{
    if (appearance)
        this->appearance = *appearance;
    setAcceptHoverEvents(true);
}

QRectF VornQtGDILayerTextElement::boundingRect() const
{
    return VornQtGDIQtConvert::ToQRectF(rect);
}

void VornQtGDILayerTextElement::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    bool known = false;
    const QString decoded = VornQtGDIDecodeText(text, appearance.encodedType, &known);
    // Text whose encoding is not recognised is left out, before any painter state has been
    // changed.
    if (!known)
        return;
    QPen pen;
    pen.setColor(VornQtGDIQtConvert::ToQColor(appearance.textColor));
    // The painter comes from the view, so its pen and font are put back at the end.
    const QPen savedPen = painter->pen();
    const QFont savedFont = painter->font();
    painter->setPen(pen);
    painter->setFont(appearance.font.GetFont());
    // The font must already be set here, because the elision below measures with the painter's
    // current font metrics.
    if (rect.GetHeight() > 0 && rect.GetWidth() > 0) {
        QTextOption option(static_cast<Qt::Alignment>(appearance.alignment));
        option.setWrapMode(static_cast<QTextOption::WrapMode>(appearance.wrapMode));
        // Elided like the direct form, so both drawing modes show the same text.
        const QString elided = painter->fontMetrics().elidedText(
            decoded, static_cast<Qt::TextElideMode>(appearance.elideMode), VornQtGDIMath::TruncateToInt(rect.GetWidth()));
        painter->drawText(boundingRect(), elided, option);
    } else {
        painter->drawText(VornQtGDIQtConvert::ToQPointF(position), decoded);
    }
    painter->setFont(savedFont);
    painter->setPen(savedPen);
}
