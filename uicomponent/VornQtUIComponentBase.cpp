/*
 * Drives a chart's redraws along two routes that meet in RunRedraw. In widget mode a request only
 * schedules a paint, and paintEvent supplies the painter; in scene mode RedrawScene empties the
 * scene and refills it at once, or from the event queue if a redraw is already running. Data
 * changes set dataChangePending, which RunRedraw hands to exactly one Redraw call as
 * dataChangeRedraw. Signal receivers may delete the component, so code after an emit checks a
 * QPointer before touching members.
 */
#include "VornQtUIComponentBase.h"

#include "VornQtGDILayerGraphicsView.h"
#include "VornQtGDILayerView.h"
#include "VornQtGDIPainter.h"
#include "VornQtGDIQtConvert.h"
#include "VornQtGDIScene.h"
#include "VornQtUIComponentDataSourceBase.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPalette>
#include <QResizeEvent>

VornQtUIComponentBase::VornQtUIComponentBase(VornQtGDIColor background, bool useGraphics, QWidget* parent)
    : QWidget(parent), useGraphics(useGraphics)
{
    const QColor backgroundColor = VornQtGDIQtConvert::ToQColor(background);
    setAutoFillBackground(true);
    if (useGraphics) {
        scene = new VornQtGDIScene(this);
        scene->setBackgroundBrush(QBrush(backgroundColor));
        // Only the layer view's graphics view is used; the layer view stays alive with
        // the component because it deletes the view when it goes.
        layerView = std::make_unique<VornQtGDILayerView>();
        VornQtGDILayerGraphicsView* view = layerView->GetGraphicsView();
        view->setRenderHint(QPainter::Antialiasing, false);
        // The view no longer restores the painter between items, so an item that changes its state
        // must put it back itself.
        view->setOptimizationFlags(QGraphicsView::DontSavePainterState);
        view->setViewportUpdateMode(QGraphicsView::SmartViewportUpdate);
        view->setScene(scene);
        view->setFrameStyle(0);
        // Built on this widget, the layout makes the view its child and keeps it filling the whole
        // area.
        layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(view);
    }
    QPalette pal = palette();
    // With autoFillBackground on, Qt fills the widget with the Window brush before paintEvent, so
    // Redraw starts on the background colour.
    pal.setBrush(QPalette::All, QPalette::Window, QBrush(backgroundColor));
    setPalette(pal);

    selectionFrameAppearance.pathAppearance.lineWidth = 2.0;
    selectionFrameAppearance.pathAppearance.lineColor = VornQtGDIColor(66, 191, 254, 255);
}

// Defined here because the unique_ptr needs the complete VornQtGDILayerView, which the header only
// forward-declares.
VornQtUIComponentBase::~VornQtUIComponentBase() = default;

void VornQtUIComponentBase::SetDataSource(VornQtUIComponentDataSourceBase* source)
{
    if (source != dataSource.data()) {
        // Without this, the later death of the previous source would mark the data of the new one
        // as changed.
        QObject::disconnect(sourceDestroyed);
        dataSource = source;
        dataChangePending = true;
        if (source) {
            // The pointer clears itself; what the chart derived from the source is stale.
            sourceDestroyed = connect(source, &QObject::destroyed, this, [this] { dataChangePending = true; });
        }
    }
    // Null or an invalid source causes no redraw here; a pending change then waits for the next
    // repaint. Validity is tested first so that an override of IsDataSourceChange is not asked
    // about an invalid source.
    if (source && source->IsValid() && IsDataSourceChange())
        UpdateUI(true);
}

VornQtUIComponentDataSourceBase* VornQtUIComponentBase::GetDataSource() const
{
    return dataSource.data();
}

void VornQtUIComponentBase::UpdateUI(bool full)
{
    // Only ever set here, never cleared: after UpdateUI(true) and UpdateUI(false) before one
    // paint, Redraw gets full = false but IsDataChangeRedraw() is still true.
    if (full)
        dataChangePending = true;
    UpdateUIPaintOnly(full);
}

void VornQtUIComponentBase::UpdateUIPaintOnly(bool full)
{
    fullRedraw = full;
    if (!useGraphics) {
        update();
        return;
    }
    if (redrawing) {
        // Asked for from inside Redraw (a signal's receiver answered at once): clearing
        // the scene now would leave the running Redraw adding to a new picture.
        if (!sceneRedrawQueued) {
            // Several requests during one Redraw collapse into a single queued one. With this as
            // the context object, Qt drops the queued call if the component is deleted first.
            sceneRedrawQueued = true;
            QMetaObject::invokeMethod(this, [this] {
                sceneRedrawQueued = false;
                RedrawScene();
            }, Qt::QueuedConnection);
        }
        return;
    }
    RedrawScene();
}

void VornQtUIComponentBase::RedrawScene()
{
    // Deletes the scene's items, so a chart must not use item pointers from an earlier redraw.
    scene->clear();
    VornQtGDIPainter painter(scene);
    RunRedraw(painter);
}

void VornQtUIComponentBase::RunRedraw(VornQtGDIPainter& painter)
{
    dataChangeRedraw = dataChangePending;
    // Cleared before Redraw, not after, so that a change reported while it runs stays pending for
    // the next redraw.
    dataChangePending = false;
    redrawing = true;
    QPointer<VornQtUIComponentBase> alive(this);
    Redraw(painter, rect, fullRedraw);
    // Redraw can emit signals, and a receiver may have deleted the component; no member may be
    // touched then.
    if (!alive)
        return;
    redrawing = false;
    dataChangeRedraw = false;
    // Drawn after Redraw so the frame lies on top of the chart, and inside the rectangle so it is
    // not cut off at the edge.
    if (showSelectionFrame && selected)
        painter.DrawRectangle(rect, selectionFrameAppearance, VornQtGDIPainter::VornQtDrawRectangleStyleInside);
    fullRedraw = false;
}

VornQtGDIRect VornQtUIComponentBase::GetRect() const
{
    return rect;
}

bool VornQtUIComponentBase::IsUseGraphics() const
{
    return useGraphics;
}

bool VornQtUIComponentBase::IsSelected() const
{
    return selected;
}

void VornQtUIComponentBase::SetIsSelected(bool isSelected)
{
    const bool changed = selected != isSelected;
    selected = isSelected;
    // Selection shows only through the frame, so without it a change needs no redraw.
    if (showSelectionFrame && changed)
        UpdateUI(false);
    if (selected)
        emit Signal_Vorn_UIComponent_Selected();
}

bool VornQtUIComponentBase::IsDataSourceChange()
{
    // By default any valid source counts as changed, even the one already held; a chart overrides
    // this to skip needless full redraws.
    return true;
}

void VornQtUIComponentBase::Redraw(VornQtGDIPainter&, VornQtGDIRect, bool)
{
}

bool VornQtUIComponentBase::IsDataChangeRedraw() const
{
    return dataChangeRedraw;
}

void VornQtUIComponentBase::mousePressEvent(QMouseEvent* event)
{
    pressPosition = VornQtGDIPointF(event->localPos().x(), event->localPos().y());
    mousePressed = true;
    QWidget::mousePressEvent(event);
}

void VornQtUIComponentBase::mouseReleaseEvent(QMouseEvent* event)
{
    const VornQtGDIPointF position(event->localPos().x(), event->localPos().y());
    // A drag ends at another position, so it neither toggles the selection nor counts as a click.
    if (mousePressed && position == pressPosition) {
        mousePressed = false;
        // Clicks toggle: the first selects and emits both signals, the second deselects and emits
        // only the clicked one.
        selected = !selected;
        if (showSelectionFrame)
            UpdateUI(false);
        // A receiver may delete the component.
        QPointer<VornQtUIComponentBase> alive(this);
        if (selected)
            emit Signal_Vorn_UIComponent_Selected();
        if (!alive)
            return;
        emit Signal_Vorn_UIComponent_MouseClicked(event);
        if (!alive)
            return;
    }
    mousePressed = false;
    QWidget::mouseReleaseEvent(event);
}

void VornQtUIComponentBase::mouseDoubleClickEvent(QMouseEvent* event)
{
    QPointer<VornQtUIComponentBase> alive(this);
    emit Signal_Vorn_UIComponent_MouseDoubleClicked();
    if (alive)
        QWidget::mouseDoubleClickEvent(event);
}

void VornQtUIComponentBase::focusOutEvent(QFocusEvent* event)
{
    // Forgets the press, so a release that arrives after the focus was lost is not taken for a
    // click.
    mousePressed = false;
    QWidget::focusOutEvent(event);
}

void VornQtUIComponentBase::leaveEvent(QEvent* event)
{
    mousePressed = false;
    QWidget::leaveEvent(event);
}

void VornQtUIComponentBase::paintEvent(QPaintEvent* event)
{
    if (useGraphics)
        return; // the graphics view shows the scene
    // The cast picks the painter's paint-device constructor; RedrawScene uses the one that takes a
    // scene.
    VornQtGDIPainter painter(static_cast<QPaintDevice*>(this));
    if (!painter.BeginPaint(this))
        return;
    // The chart lays itself out in the whole widget; a partial paint event only clips, as
    // the painter of a paint event already does.
    Q_UNUSED(event);
    // Set on each paint because resizeEvent leaves rect alone in widget mode.
    rect = VornQtGDIRect(0, 0, width(), height());
    RunRedraw(painter);
    painter.EndPaint();
}

void VornQtUIComponentBase::resizeEvent(QResizeEvent* event)
{
    if (useGraphics) {
        // Must come before UpdateUI, which in scene mode redraws immediately and would otherwise
        // use the old size. The flag is false because a new size changes no data. Widget mode
        // needs none of this: Qt sends a paint event after resizing.
        rect = VornQtGDIRect(0, 0, event->size().width(), event->size().height());
        scene->setSceneRect(0, 0, event->size().width(), event->size().height());
        UpdateUI(false);
    }
    QWidget::resizeEvent(event);
}
