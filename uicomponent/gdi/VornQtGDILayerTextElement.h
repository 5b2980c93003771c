/*
 * Declares a self-contained text item that keeps everything its painting needs, so it can outlive
 * the drawing call that made it.
 */
#pragma once

#include "VornQtGDIPointF.h"
#include "VornQtGDIRect.h"
#include "VornQtGDITextElement.h"
#include "VornQtUIComponentGlobal.h"

#include <QGraphicsItem>

#include <string>

// The scene item of one drawn text, placed in a rectangle or at a baseline position.
class VORNQTUICOMPONENT_AUTOTEST_EXPORT VornQtGDILayerTextElement : public QGraphicsItem
{
public:
    VornQtGDILayerTextElement(const std::string& text, const VornQtGDIPointF& position,
                              const VornQtGDITextElementAppearance* appearance);
    VornQtGDILayerTextElement(const std::string& text, const VornQtGDIRect& rect,
                              const VornQtGDITextElementAppearance* appearance);

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    std::string text;
    // Selects the rectangle form when both width and height are positive; otherwise the text is
    // drawn at position.
    VornQtGDIRect rect;
    VornQtGDIPointF position;
    // Held by value, since the constructors receive only a pointer.
    VornQtGDITextElementAppearance appearance;
};
