#pragma once

#include "VornQtUISelfDrawComponent.h"
#include "VornQtUIComponentGlobal.h"

// The three transparent child widgets of a layered minute chart, stacked in this
// order over it. Each runs the chart's drawing steps for its layer on its own
// painter; without the chart as Qt parent it draws nothing.
class VORNQTUICOMPONENT_AUTOTEST_EXPORT VornQtUIComponentMinuteTrendFrameLayer : public VornQtUISelfDrawComponent
{
    Q_OBJECT
public:
    VornQtUIComponentMinuteTrendFrameLayer(bool useGraphics, QWidget* parent);
    ~VornQtUIComponentMinuteTrendFrameLayer() override;

protected:
    void Redraw(VornQtGDIPainter& painter, VornQtGDIRect rect, bool full) override;
};

class VORNQTUICOMPONENT_AUTOTEST_EXPORT VornQtUIComponentMinuteTrendContentLayer : public VornQtUISelfDrawComponent
{
    Q_OBJECT
public:
    VornQtUIComponentMinuteTrendContentLayer(bool useGraphics, QWidget* parent);
    ~VornQtUIComponentMinuteTrendContentLayer() override;

protected:
    void Redraw(VornQtGDIPainter& painter, VornQtGDIRect rect, bool full) override;
};

class VORNQTUICOMPONENT_AUTOTEST_EXPORT VornQtUIComponentMinuteTrendCrossLineLayer
    : public VornQtUISelfDrawComponent
{
    Q_OBJECT
public:
    VornQtUIComponentMinuteTrendCrossLineLayer(bool useGraphics, QWidget* parent);
    ~VornQtUIComponentMinuteTrendCrossLineLayer() override;

protected:
    void Redraw(VornQtGDIPainter& painter, VornQtGDIRect rect, bool full) override;
};
