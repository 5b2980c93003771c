#pragma once

#include "VornQtGDIArrowElement.h"
#include "VornQtGDICandlestickElement.h"
#include "VornQtGDIEllipseElement.h"
#include "VornQtGDIFrameElement.h"
#include "VornQtGDIImageElement.h"
#include "VornQtGDILineElement.h"
#include "VornQtGDIPathElement.h"
#include "VornQtGDIRectangleElement.h"
#include "VornQtGDITextElement.h"
#include "vornqtuicomponent_export.h"

#include <QPen>

#include <array>
#include <string>

class QPaintDevice;
class QPainter;
class VornQtGDIScene;

// Turns drawing elements into pixels through a QPainter it owns, or, in scene mode,
// into one graphics item per primitive added to a scene. A short-lived local object:
// one per paint event or scene redraw. Nothing is reported: an inactive painter, a
// transparent line or text colour or an invalid element draws nothing.
class VORNQTUICOMPONENT_EXPORT VornQtGDIPainter
{
public:
    // Where a rectangle's outline is stroked relative to the rectangle; any value
    // other than inside and outside (the int base makes them legal) strokes on the edges.
    enum VornQtDrawRectangleStyle : int
    {
        VornQtDrawRectangleStyleInside = 0,
        VornQtDrawRectangleStyleCenter = 1,
        VornQtDrawRectangleStyleOutside = 2,
    };

    // A painter without device, inactive until BeginPaint.
    VornQtGDIPainter();
    // Opens a new QPainter on the device.
    explicit VornQtGDIPainter(QPaintDevice* device);
    // Draws through the given QPainter and deletes it when done.
    explicit VornQtGDIPainter(QPainter* painter);
    // Scene mode; the scene owns the items, not this painter.
    explicit VornQtGDIPainter(VornQtGDIScene* scene);
    ~VornQtGDIPainter();

    VornQtGDIPainter(const VornQtGDIPainter&) = delete;
    VornQtGDIPainter& operator=(const VornQtGDIPainter&) = delete;

    bool BeginPaint(QPaintDevice* device);
    bool EndPaint();
    bool CanPaint() const;

    void DrawLine(const VornQtGDILineElement& element);
    void DrawLine(VornQtGDIPointF start, VornQtGDIPointF end, const VornQtGDILineElementAppearance& appearance);
    // Also gives the element's path the appearance's fill rule.
    void DrawPath(VornQtGDIPathElement& element);
    void DrawRectangle(const VornQtGDIRectangleElement& element, VornQtDrawRectangleStyle style);
    void DrawRectangle(VornQtGDIRect rect, const VornQtGDIRectangleElementAppearance& appearance,
                       VornQtDrawRectangleStyle style);
    void DrawEllipse(const VornQtGDIEllipseElement& element);
    void DrawEllipse(VornQtGDIPointF center, double radiusX, double radiusY,
                     const VornQtGDIEllipseElementAppearance& appearance);
    void DrawText(const VornQtGDITextElement& element);
    // The text's baseline starts at the position.
    void DrawText(std::string text, VornQtGDIPointF position, const VornQtGDITextElementAppearance& appearance);
    // The text is elided to the rectangle's width and aligned in it.
    void DrawText(std::string text, VornQtGDIRect rect, const VornQtGDITextElementAppearance& appearance);
    void DrawImage(const VornQtGDIImageElement& element);
    void DrawArrow(const VornQtGDIArrowElement& element);
    void DrawCandlestickElement(const VornQtGDICandlestickElement& element);
    void DrawFrame(const VornQtGDIFrameElement& element);
    // Builds the frame at the position with the default border widths, then takes the appearance.
    void DrawFrame(VornQtGDIPointF position, double width, double height,
                   const VornQtGDIFrameElementAppearance& appearance);

private:
    bool IsDrawable() const;
    const QPen& LinePen(const VornQtGDILineElementAppearance& appearance);

    QPaintDevice* device = nullptr;
    QPainter* painter = nullptr;
    bool sceneMode = false;
    VornQtGDIScene* scene = nullptr;
    // Pens of the last few line looks, reused while lines keep those looks: a chart draws
    // thousands of lines in a few looks (rising and falling candles alternate), and making a
    // pen allocates.
    struct CachedLinePen
    {
        VornQtGDILineElementAppearance appearance;
        QPen pen;
        bool used = false;
    };
    std::array<CachedLinePen, 4> linePens;
    size_t nextLinePen = 0;
};
