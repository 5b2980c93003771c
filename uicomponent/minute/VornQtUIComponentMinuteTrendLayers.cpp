/*
 * Passes each layer widget's redraw on to the parent chart, naming the layer to draw. The widgets
 * keep no chart data of their own, so what they show depends on the chart's state at the time of
 * the redraw.
 */
#include "VornQtUIComponentMinuteTrendLayers.h"

#include "VornQtUIComponentMinuteTrend.h"

#include <QLoggingCategory>

namespace {

// The threshold is info, so the debug lines below stay silent until a logging rule enables this
// category.
Q_LOGGING_CATEGORY(lcMinuteTrendLayers, "vorn.uicomponent.minutetrend.layers", QtInfoMsg)

void SetUpLayer(QWidget* layer)
{
    // The base filled the palette with the transparent background already.
    layer->setAttribute(Qt::WA_MouseTracking);
    // Strong focus lets a layer take the keyboard focus by click as well as by Tab.
    layer->setFocusPolicy(Qt::StrongFocus);
}

} // namespace

// Alpha 0 as background lets whatever lies beneath the layer show through.
VornQtUIComponentMinuteTrendFrameLayer::VornQtUIComponentMinuteTrendFrameLayer(bool useGraphics, QWidget* parent)
    : VornQtUISelfDrawComponent(VornQtGDIColor(0, 0, 0, 0), useGraphics, parent)
{
    SetUpLayer(this);
}

VornQtUIComponentMinuteTrendFrameLayer::~VornQtUIComponentMinuteTrendFrameLayer() = default;

void VornQtUIComponentMinuteTrendFrameLayer::Redraw(VornQtGDIPainter& painter, VornQtGDIRect rect, bool)
{
    // The cast gives null both without a parent and with a parent of another type, so this one
    // test covers both.
    auto* chart = qobject_cast<VornQtUIComponentMinuteTrend*>(parent());
    if (!chart)
        return;
    qCDebug(lcMinuteTrendLayers, "VornQtUIComponentMinuteTrendFrameLayer Drawing");
    chart->DrawLayer(VornQtUIComponentMinuteTrend::Layer::Frame, painter, rect);
}

VornQtUIComponentMinuteTrendContentLayer::VornQtUIComponentMinuteTrendContentLayer(bool useGraphics,
                                                                                   QWidget* parent)
    : VornQtUISelfDrawComponent(VornQtGDIColor(0, 0, 0, 0), useGraphics, parent)
{
    SetUpLayer(this);
}

VornQtUIComponentMinuteTrendContentLayer::~VornQtUIComponentMinuteTrendContentLayer() = default;

// The last argument is not passed on, so the chart's drawing does not depend on it.
void VornQtUIComponentMinuteTrendContentLayer::Redraw(VornQtGDIPainter& painter, VornQtGDIRect rect, bool)
{
    auto* chart = qobject_cast<VornQtUIComponentMinuteTrend*>(parent());
    if (!chart)
        return;
    qCDebug(lcMinuteTrendLayers, "VornQtUIComponentMinuteTrendContentLayer Drawing");
    chart->DrawLayer(VornQtUIComponentMinuteTrend::Layer::Content, painter, rect);
}

// Qt puts a later sibling on top, so this layer has to be created after the other two, or raised,
// to keep the cross line above the content.
VornQtUIComponentMinuteTrendCrossLineLayer::VornQtUIComponentMinuteTrendCrossLineLayer(bool useGraphics,
                                                                                       QWidget* parent)
    : VornQtUISelfDrawComponent(VornQtGDIColor(0, 0, 0, 0), useGraphics, parent)
{
    SetUpLayer(this);
}

VornQtUIComponentMinuteTrendCrossLineLayer::~VornQtUIComponentMinuteTrendCrossLineLayer() = default;

// The parent is looked up at each redraw, so no stored pointer can outlast the chart.
void VornQtUIComponentMinuteTrendCrossLineLayer::Redraw(VornQtGDIPainter& painter, VornQtGDIRect rect, bool)
{
    auto* chart = qobject_cast<VornQtUIComponentMinuteTrend*>(parent());
    if (!chart)
        return;
    qCDebug(lcMinuteTrendLayers, "VornQtUIComponentMinuteTrendCrossLineLayer Drawing");
    chart->DrawLayer(VornQtUIComponentMinuteTrend::Layer::CrossLine, painter, rect);
}
