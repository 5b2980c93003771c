/*
 * Draws chart shapes either at once through a QPainter or as items added to a scene; the
 * constructor used decides which. Lines, paths, texts and images reach the painter or scene
 * directly, while rectangles and ellipses become paths, and arrows, candles and frames are broken
 * down into those simpler shapes. In direct mode the QPainter must be active, through its device
 * or BeginPaint, before anything shows. Line pens come from a small cache in the object; path pens
 * are built for each call.
 */
#include "VornQtGDIPainter.h"

#include "VornQtGDILayerLineElement.h"
#include "VornQtGDILayerPathElement.h"
#include "VornQtGDILayerTextElement.h"
#include "VornQtGDIMath.h"
#include "VornQtGDIQtConvert.h"
#include "VornQtGDIScene.h"

#include <QGraphicsPixmapItem>
#include <QLinearGradient>
#include <QPainter>
#include <QTextOption>

#include <algorithm>
#include <cmath>

using VornQtGDIQtConvert::ToQColor;
using VornQtGDIQtConvert::ToQPointF;
using VornQtGDIQtConvert::ToQRectF;

namespace {

// Shared by line and path appearances, which carry the same stroke members under the same names.
template <typename Appearance>
QPen MakeStrokePen(const Appearance& appearance)
{
    QPen pen;
    // A width below one becomes Qt's cosmetic one-pixel pen.
    pen.setWidth(VornQtGDIMath::TruncateToInt(appearance.lineWidth));
    pen.setColor(ToQColor(appearance.lineColor));
    pen.setStyle(static_cast<Qt::PenStyle>(appearance.penStyle));
    pen.setCapStyle(static_cast<Qt::PenCapStyle>(appearance.capStyle));
    if (!appearance.dashPattern.empty()) {
        // Setting a pattern switches the pen to Qt's custom dash style, so a non-empty pattern
        // overrides penStyle. It has to come after setStyle for that reason.
        pen.setDashPattern(QVector<qreal>(appearance.dashPattern.begin(), appearance.dashPattern.end()));
        if (appearance.dashOffset < static_cast<double>(appearance.dashPattern.size()))
            pen.setDashOffset(appearance.dashOffset);
    }
    return pen;
}

QPen MakePen(const VornQtGDILineElementAppearance& appearance)
{
    return MakeStrokePen(appearance);
}

// Paths have corners, so their pen also needs a join style and a miter limit, which a single
// straight line does not use.
QPen MakePen(const VornQtGDIPathElementAppearance& appearance)
{
    QPen pen = MakeStrokePen(appearance);
    pen.setJoinStyle(static_cast<Qt::PenJoinStyle>(appearance.joinStyle));
    pen.setMiterLimit(appearance.miterLimit);
    return pen;
}

// The fill of a path appearance; false when the path is not filled.
bool MakeBrush(const VornQtGDIPathElementAppearance& appearance, QBrush* brush)
{
    // Only gradient type 0 is drawn as a gradient; with another type the code goes on to the plain
    // fill colour.
    if (appearance.useGradient && appearance.gradientType == 0) {
        QLinearGradient gradient(ToQPointF(appearance.gradientStart), ToQPointF(appearance.gradientFinalStop));
        // Positions and colours are paired by index and surplus entries are ignored: three
        // positions with two colours give two stops.
        const size_t stops = std::min(appearance.gradientPositions.size(), appearance.gradientColors.size());
        for (size_t i = 0; i < stops; ++i)
            gradient.setColorAt(appearance.gradientPositions[i], ToQColor(appearance.gradientColors[i]));
        *brush = QBrush(gradient);
        return true;
    }
    // A fully transparent fill counts as no fill, so the caller leaves the brush empty.
    if (appearance.fillColor.GetAlpha() != 0) {
        *brush = QBrush(ToQColor(appearance.fillColor));
        return true;
    }
    return false;
}

// The line pen of a body drawn as a line: the stroke members of its path appearance.
VornQtGDILineElementAppearance BodyLineAppearance(const VornQtGDIPathElementAppearance& body)
{
    VornQtGDILineElementAppearance line;
    line.lineWidth = body.lineWidth;
    line.lineColor = body.lineColor;
    line.penStyle = body.penStyle;
    line.capStyle = body.capStyle;
    line.dashPattern = body.dashPattern;
    line.dashOffset = body.dashOffset;
    return line;
}

} // namespace

VornQtGDIPainter::VornQtGDIPainter()
    : painter(new QPainter())
{
}

// A null device still gives a QPainter, only an inactive one, so BeginPaint can open it later.
VornQtGDIPainter::VornQtGDIPainter(QPaintDevice* device)
    : device(device), painter(device ? new QPainter(device) : new QPainter())
{
}

VornQtGDIPainter::VornQtGDIPainter(QPainter* painter)
    : painter(painter)
{
}

VornQtGDIPainter::VornQtGDIPainter(VornQtGDIScene* scene)
    : sceneMode(true), scene(scene)
{
}

VornQtGDIPainter::~VornQtGDIPainter()
{
    // Deleting a QPainter that is still active also ends its painting. In scene mode the pointer
    // is null and nothing happens.
    delete painter;
}

// Scene mode has no device to open and reports success at once. Otherwise the result tells whether
// the painter is active on the target.
bool VornQtGDIPainter::BeginPaint(QPaintDevice* target)
{
    if (sceneMode)
        return true;
    if (!painter || !target)
        return false;
    // A QPainter cannot begin while active. If it is already on the target it goes on with its
    // present state; on another device it is ended first.
    if (painter->isActive()) {
        if (painter->device() == target)
            return true;
        painter->end();
    }
    return painter->begin(target);
}

// May be called more than once: a painter that is already inactive counts as success, without
// calling end on it again.
bool VornQtGDIPainter::EndPaint()
{
    if (sceneMode)
        return true;
    if (!painter)
        return false;
    if (painter->isActive())
        return painter->end();
    return true;
}

bool VornQtGDIPainter::CanPaint() const
{
    return IsDrawable();
}

// The common gate of the drawing methods: scene mode needs a scene, direct mode an active painter.
bool VornQtGDIPainter::IsDrawable() const
{
    if (sceneMode)
        return scene != nullptr;
    return painter && painter->isActive();
}

void VornQtGDIPainter::DrawLine(const VornQtGDILineElement& element)
{
    DrawLine(element.startPoint, element.endPoint, element.appearance);
}

void VornQtGDIPainter::DrawLine(VornQtGDIPointF start, VornQtGDIPointF end,
                                const VornQtGDILineElementAppearance& appearance)
{
    if (!IsDrawable() || appearance.lineColor.GetAlpha() == 0)
        return;
    // The reference points into the pen cache and holds only until a later LinePen call reuses
    // that slot. It is used up within this call, as the scene item and the painter keep their own
    // copies.
    const QPen& pen = LinePen(appearance);
    const QLineF line(ToQPointF(start), ToQPointF(end));
    if (sceneMode) {
        auto* item = new VornQtGDILayerLineElement(line);
        item->setPen(pen);
        scene->addItem(item);
        return;
    }
    // Lines and paths leave their pen set: every drawing operation sets the pen it needs, and
    // restoring it after each element would make the paint engine rebuild its pen state for
    // every candle.
    painter->setPen(pen);
    painter->drawLine(line);
}

// Returns a cached pen for an equal look or builds one into the next slot. Slots are reused in
// turn, and a hit does not change that turn: with four slots filled, a fifth look replaces the
// first one stored, even if that was used a moment ago.
const QPen& VornQtGDIPainter::LinePen(const VornQtGDILineElementAppearance& appearance)
{
    // Compares the members that MakeStrokePen reads. A new member that affects the pen must be
    // added here too, or lines would get the pen of a different look.
    auto same = [&appearance](const VornQtGDILineElementAppearance& look) {
        return look.lineWidth == appearance.lineWidth && look.lineColor == appearance.lineColor
            && look.penStyle == appearance.penStyle && look.capStyle == appearance.capStyle
            && look.dashOffset == appearance.dashOffset && look.dashPattern == appearance.dashPattern;
    };
    for (CachedLinePen& cached : linePens)
        if (cached.used && same(cached.appearance))
            return cached.pen;
    CachedLinePen& slot = linePens[nextLinePen];
    nextLinePen = (nextLinePen + 1) % linePens.size();
    slot.appearance = appearance;
    slot.pen = MakePen(appearance);
    slot.used = true;
    return slot.pen;
}

// There is no early exit for a transparent line colour as in DrawLine, because the path may still
// have a visible fill.
void VornQtGDIPainter::DrawPath(VornQtGDIPathElement& element)
{
    if (!IsDrawable())
        return;
    const VornQtGDIPathElementAppearance& appearance = element.appearance;
    const QPen pen = MakePen(appearance);
    QBrush brush;
    const bool filled = MakeBrush(appearance, &brush);
    element.path.setFillRule(static_cast<Qt::FillRule>(appearance.fillRule));
    if (sceneMode) {
        auto* item = new VornQtGDILayerPathElement(element.path);
        item->setPen(pen);
        if (filled)
            item->setBrush(brush);
        scene->addItem(item);
        return;
    }
    painter->setPen(pen);
    // The painter keeps the brush of the previous path, so an unfilled path must set an empty one
    // or it would be filled with the old colour.
    painter->setBrush(filled ? brush : QBrush());
    painter->drawPath(element.path);
}

void VornQtGDIPainter::DrawRectangle(const VornQtGDIRectangleElement& element, VornQtDrawRectangleStyle style)
{
    // Written as a negation so that a NaN height is rejected as well as zero and negative ones.
    if (!(element.rect.GetHeight() > 0))
        return;
    const VornQtGDIRect& r = element.rect;
    const double w = element.appearance.pathAppearance.lineWidth;
    VornQtGDIPathElement path;
    path.appearance = element.appearance.pathAppearance;
    // The pen is centred on the path, so the path moves by half the line width. For a 10 by 20
    // rectangle at (0, 0) and a width of 2, inside gives (1, 1, 8, 18) and outside (-1, -1, 12,
    // 22).
    switch (style) {
    case VornQtDrawRectangleStyleInside:
        path.AddRect(r.GetLeft() + w / 2, r.GetTop() + w / 2, r.GetWidth() - w, r.GetHeight() - w);
        break;
    case VornQtDrawRectangleStyleOutside:
        path.AddRect(r.GetLeft() - w / 2, r.GetTop() - w / 2, r.GetWidth() + w, r.GetHeight() + w);
        break;
    default:
        path.AddRect(r);
        break;
    }
    DrawPath(path);
}

void VornQtGDIPainter::DrawRectangle(VornQtGDIRect rect, const VornQtGDIRectangleElementAppearance& appearance,
                                     VornQtDrawRectangleStyle style)
{
    VornQtGDIRectangleElement element;
    element.rect = rect;
    element.appearance = appearance;
    DrawRectangle(element, style);
}

void VornQtGDIPainter::DrawEllipse(const VornQtGDIEllipseElement& element)
{
    // Going through a path lets DrawPath handle pen, fill and scene mode for ellipses too.
    VornQtGDIPathElement path;
    path.appearance = element.appearance.pathAppearance;
    path.AddEllipse(element.center, element.radiusX, element.radiusY);
    DrawPath(path);
}

void VornQtGDIPainter::DrawEllipse(VornQtGDIPointF center, double radiusX, double radiusY,
                                   const VornQtGDIEllipseElementAppearance& appearance)
{
    VornQtGDIEllipseElement element;
    element.center = center;
    element.radiusX = radiusX;
    element.radiusY = radiusY;
    element.appearance = appearance;
    DrawEllipse(element);
}

void VornQtGDIPainter::DrawText(const VornQtGDITextElement& element)
{
    // A rectangle without positive width and height means the text is placed by its position
    // instead.
    if (element.rect.GetHeight() > 0 && element.rect.GetWidth() > 0)
        DrawText(element.text, element.rect, element.appearance);
    else
        DrawText(element.text, element.position, element.appearance);
}

void VornQtGDIPainter::DrawText(std::string text, VornQtGDIPointF position,
                                const VornQtGDITextElementAppearance& appearance)
{
    if (!IsDrawable() || appearance.textColor.GetAlpha() == 0)
        return;
    if (sceneMode) {
        // The address is only read during construction; the item copies the appearance and decodes
        // the text when it is painted.
        scene->addItem(new VornQtGDILayerTextElement(text, position, &appearance));
        return;
    }
    // Unlike lines and paths, text restores the pen and font it found.
    const QPen savedPen = painter->pen();
    const QFont savedFont = painter->font();
    QPen pen;
    pen.setColor(ToQColor(appearance.textColor));
    painter->setPen(pen);
    painter->setFont(appearance.font.GetFont());
    painter->drawText(ToQPointF(position), VornQtGDIDecodeText(text, appearance.encodedType));
    painter->setFont(savedFont);
    painter->setPen(savedPen);
}

void VornQtGDIPainter::DrawText(std::string text, VornQtGDIRect rect, const VornQtGDITextElementAppearance& appearance)
{
    if (!IsDrawable() || appearance.textColor.GetAlpha() == 0)
        return;
    if (sceneMode) {
        scene->addItem(new VornQtGDILayerTextElement(text, rect, &appearance));
        return;
    }
    const QPen savedPen = painter->pen();
    const QFont savedFont = painter->font();
    QPen pen;
    pen.setColor(ToQColor(appearance.textColor));
    painter->setPen(pen);
    painter->setFont(appearance.font.GetFont());
    QTextOption option(static_cast<Qt::Alignment>(appearance.alignment));
    option.setWrapMode(static_cast<QTextOption::WrapMode>(appearance.wrapMode));
    const QString decoded = VornQtGDIDecodeText(text, appearance.encodedType);
    // Needs the font set above, since the metrics are those of the painter's current font. The
    // width is cut to whole pixels, so 80.9 elides at 80.
    const QString elided = painter->fontMetrics().elidedText(decoded, static_cast<Qt::TextElideMode>(appearance.elideMode),
                                                             VornQtGDIMath::TruncateToInt(rect.GetWidth()));
    painter->drawText(ToQRectF(rect), elided, option);
    painter->setFont(savedFont);
    painter->setPen(savedPen);
}

void VornQtGDIPainter::DrawImage(const VornQtGDIImageElement& element)
{
    if (!element.IsValid())
        return;
    // Images sit on whole pixels, cut toward zero in both modes: 10.9 becomes 10 and -0.5 becomes
    // 0.
    const int x = VornQtGDIMath::TruncateToInt(element.position.GetX());
    const int y = VornQtGDIMath::TruncateToInt(element.position.GetY());
    if (sceneMode) {
        // Images show in scene mode too, so both drawing modes give the same picture.
        if (scene) {
            auto* item = new QGraphicsPixmapItem(element.pixmap);
            item->setPos(x, y);
            scene->addItem(item);
        }
        return;
    }
    if (painter && painter->isActive())
        painter->drawPixmap(x, y, element.pixmap);
}

// Draws the shaft as a line and the head as a closed triangle, both placed in a square of side
// arrowSize whose left-top corner is the position.
void VornQtGDIPainter::DrawArrow(const VornQtGDIArrowElement& element)
{
    if (!element.IsValid())
        return;
    const VornQtGDIArrowElementAppearance& a = element.appearance;
    const double x = element.position.GetX();
    const double y = element.position.GetY();
    const double s = a.arrowSize;
    const double h = a.headSize;
    // The shaft runs from tail to tip, and head1 is the same point as the tip; head2 and head3 are
    // the back corners of the triangle.
    struct Geometry
    {
        VornQtGDIPointF shaftFrom, shaftTo, head1, head2, head3;
    };
    Geometry g;
    switch (a.direction) {
    // In the four diagonal directions the tip is a corner of the square, and the head's two short
    // sides run headSize along the edges that meet there.
    case 0: // up-left
        g = {{x + s, y + s}, {x, y}, {x, y}, {x + h, y}, {x, y + h}};
        break;
    case 1: // down-left
        g = {{x + s, y}, {x, y + s}, {x, y + s}, {x + h, y + s}, {x, y + s - h}};
        break;
    case 2: // up-right
        g = {{x, y + s}, {x + s, y}, {x + s, y}, {x + s, y + h}, {x + s - h, y}};
        break;
    case 3: // down-right
        g = {{x, y}, {x + s, y + s}, {x + s, y + s}, {x + s - h, y + s}, {x + s, y + s - h}};
        break;
    // In the four straight directions the tip is the middle of an edge and the head's base spans
    // the whole square. Direction 5 at (0, 0) with size 10 and head 4 has its shaft from (0, 5) to
    // (10, 5) and its head at (10, 5), (6, 10), (6, 0).
    case 4: // left
        g = {{x + s, y + s / 2}, {x, y + s / 2}, {x, y + s / 2}, {x + h, y}, {x + h, y + s}};
        break;
    case 5: // right
        g = {{x, y + s / 2}, {x + s, y + s / 2}, {x + s, y + s / 2}, {x + s - h, y + s}, {x + s - h, y}};
        break;
    case 6: // up
        g = {{x + s / 2, y + s}, {x + s / 2, y}, {x + s / 2, y}, {x + s, y + h}, {x, y + h}};
        break;
    case 7: // down
        g = {{x + s / 2, y}, {x + s / 2, y + s}, {x + s / 2, y + s}, {x, y + s - h}, {x + s, y + s - h}};
        break;
    default: // no such direction: nothing to point at
        return;
    }
    DrawLine(g.shaftFrom, g.shaftTo, a.lineAppearance);
    VornQtGDIPathElement head;
    head.appearance = a.headAppearance;
    head.MoveTo(g.head1);
    head.AddLineTo(g.head2);
    head.AddLineTo(g.head3);
    head.AddLineTo(g.head1);
    DrawPath(head);
}

// Builds the candle downward from the position, whose y is that of the high price: upper shadow,
// body, lower shadow, each starting where the last one ended. A rising candle with open 10, close
// 12, high 13, low 9 and 10 pixels per value at y 0 has its body from 10 to 30 and its lower
// shadow down to 40.
void VornQtGDIPainter::DrawCandlestickElement(const VornQtGDICandlestickElement& element)
{
    if (!element.IsValid())
        return;
    const VornQtGDICandlestickElementAppearance& a = element.appearance;
    const bool rise = element.IsRiseCandle();
    const double x = element.position.GetX();
    const double y = element.position.GetY();
    const double w = a.bodyWidth;
    const double k = element.pixelPerValue;
    const double xc = x + w / 2;
    const VornQtGDILineElementAppearance& upperShadow = rise ? a.riseUpperShadow : a.fallUpperShadow;
    const VornQtGDILineElementAppearance& lowerShadow = rise ? a.riseLowerShadow : a.fallLowerShadow;
    const VornQtGDIRectangleElementAppearance& body = rise ? a.riseBody : a.fallBody;

    // The body's upper end is the close of a rising candle and the open of a falling one. Without
    // a distance to the high, no shadow is drawn and the body starts at y.
    const double upper = (element.highPrice - (rise ? element.closePrice : element.openPrice)) * k;
    double top = y;
    if (upper > 0) {
        DrawLine(VornQtGDIPointF(xc, y + upper), VornQtGDIPointF(xc, y), upperShadow);
        top = y + upper;
    }

    double bottom = top;
    if (element.closePrice != element.openPrice) {
        const double height = std::fabs(element.closePrice - element.openPrice) * k;
        // So narrow a body has little room for an inside outline: 1.5 wide with a line of 1 leaves
        // a path of 0.5. It is drawn as one vertical line with the body's stroke.
        if (w < 2.0) {
            VornQtGDILineElementAppearance line = BodyLineAppearance(body.pathAppearance);
            DrawLine(VornQtGDIPointF(x, top + height), VornQtGDIPointF(x, top), line);
        } else {
            DrawRectangle(VornQtGDIRect(x, top, w, height), body, VornQtDrawRectangleStyleInside);
        }
        bottom = top + height;
    } else {
        // With equal open and close the body is a horizontal bar that takes only width and colour
        // from the body's look. Its centre lies half a line width below top, so the stroke fills
        // top to top + lw and the lower shadow starts beneath it.
        VornQtGDILineElementAppearance line;
        const double lw = body.pathAppearance.lineWidth;
        line.lineWidth = lw;
        line.lineColor = body.pathAppearance.lineColor;
        DrawLine(VornQtGDIPointF(x + w, top + lw / 2), VornQtGDIPointF(x, top + lw / 2), line);
        bottom = top + lw;
    }

    const double lower = ((rise ? element.openPrice : element.closePrice) - element.lowPrice) * k;
    if (lower > 0)
        DrawLine(VornQtGDIPointF(xc, bottom + lower), VornQtGDIPointF(xc, bottom), lowerShadow);
}

// Works from the rectangles stored in the element, so changing its position, size or border widths
// after construction does not move the lines.
void VornQtGDIPainter::DrawFrame(const VornQtGDIFrameElement& element)
{
    if (!IsDrawable())
        return;
    const VornQtGDIFrameElementAppearance& a = element.appearance;
    const VornQtGDIRect& r = element.rect;
    DrawLine(VornQtGDIPointF(r.GetLeft(), r.GetTop()), VornQtGDIPointF(r.GetRight(), r.GetTop()), a.topLine);
    DrawLine(VornQtGDIPointF(r.GetRight(), r.GetTop()), VornQtGDIPointF(r.GetRight(), r.GetBottom()), a.rightLine);
    DrawLine(VornQtGDIPointF(r.GetRight(), r.GetBottom()), VornQtGDIPointF(r.GetLeft(), r.GetBottom()),
             a.bottomLine);
    DrawLine(VornQtGDIPointF(r.GetLeft(), r.GetBottom()), VornQtGDIPointF(r.GetLeft(), r.GetTop()), a.leftLine);

    const VornQtGDIRect& inner = element.innerRect;
    // Counts of 0 and 1 both mean no grid lines, which also keeps the division away from zero.
    // Four rows in an inner height of 48 starting at 1 give lines at 13, 25 and 37.
    if (a.rowCount > 1) {
        const double step = inner.GetHeight() / a.rowCount;
        for (uint32_t i = 1; i < a.rowCount; ++i) {
            const double gy = inner.GetTop() + i * step;
            DrawLine(VornQtGDIPointF(inner.GetLeft(), gy), VornQtGDIPointF(inner.GetRight(), gy),
                     a.horizontalGridLine);
        }
    }
    if (a.columnCount > 1) {
        const double step = inner.GetWidth() / a.columnCount;
        for (uint32_t i = 1; i < a.columnCount; ++i) {
            // Multiplying by the index, rather than adding the step repeatedly, keeps rounding
            // errors from building up across many columns.
            const double gx = inner.GetLeft() + i * step;
            DrawLine(VornQtGDIPointF(gx, inner.GetTop()), VornQtGDIPointF(gx, inner.GetBottom()),
                     a.verticalGridLine);
        }
    }
}

void VornQtGDIPainter::DrawFrame(VornQtGDIPointF position, double width, double height,
                                 const VornQtGDIFrameElementAppearance& appearance)
{
    VornQtGDIFrameElement element(position, width, height);
    element.appearance = appearance;
    DrawFrame(element);
}
