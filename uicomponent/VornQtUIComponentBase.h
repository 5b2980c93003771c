#pragma once

#include "VornQtGDIColor.h"
#include "VornQtGDIPointF.h"
#include "VornQtGDIRect.h"
#include "VornQtGDIRectangleElement.h"
#include "vornqtuicomponent_export.h"

#include <QMetaObject>
#include <QPointer>
#include <QWidget>

#include <memory>

class QHBoxLayout;
class QMouseEvent;
class VornQtGDILayerView;
class VornQtGDIPainter;
class VornQtGDIScene;
class VornQtUIComponentDataSourceBase;

// Base of every chart: a widget that draws what its data source holds, either by
// painting itself or by filling a graphics scene that a view inside it shows.
//
// Redraws come in two kinds. A data change (a source handed over by SetDataSource
// that redraws, a different source, the held source going away, or UpdateUI(true))
// means the chart must read its source again; every other redraw (resizes, mouse,
// keys, selection, UpdateUI(false)) only repaints what the chart already derived.
// Redraw asks IsDataChangeRedraw() to tell them apart, so whole-series work is done
// once per change rather than on every repaint.
//
// The component never deletes a data source; its owner does. A source deleted while
// still held is dropped (the component then draws as without a source).
class VORNQTUICOMPONENT_EXPORT VornQtUIComponentBase : public QWidget
{
    Q_OBJECT
public:
    explicit VornQtUIComponentBase(VornQtGDIColor background = VornQtGDIColor(13, 14, 20, 255),
                                   bool useGraphics = false, QWidget* parent = nullptr);
    ~VornQtUIComponentBase() override;

    // Holds the source (null detaches it) and, when it is valid and the component sees
    // a change in it, redraws in full. The previous source is left to its owner.
    void SetDataSource(VornQtUIComponentDataSourceBase* source);
    VornQtUIComponentDataSourceBase* GetDataSource() const;
    // Asks for a redraw; full = true also records a data change. Widget mode paints
    // later (the last call's flag wins); scene mode redraws at once.
    void UpdateUI(bool full);

    VornQtGDIRect GetRect() const;
    bool IsUseGraphics() const;
    bool IsSelected() const;
    // Emits Selected whenever the component is selected afterwards, also when it
    // already was.
    void SetIsSelected(bool selected);

signals:
    // A press and a release at the same position.
    void Signal_Vorn_UIComponent_MouseClicked(QMouseEvent* event);
    void Signal_Vorn_UIComponent_Selected();
    void Signal_Vorn_UIComponent_MouseDoubleClicked();
    // Emitted by charts at the end of their redraw so their owner can draw on top;
    // the painter is valid only during the signal.
    void Signal_Vorn_UIComponent_Customized_Additional_Draw(VornQtGDIPainter& painter, VornQtGDIRect rect);

protected:
    // Whether the held source differs from what the component drew last.
    virtual bool IsDataSourceChange();
    // Draws the component into rect; full is the flag of the pending UpdateUI.
    virtual void Redraw(VornQtGDIPainter& painter, VornQtGDIRect rect, bool full);
    // True while Redraw runs for the first time after a data change.
    bool IsDataChangeRedraw() const;
    // A redraw that records no data change, for a chart's own full repaints (zoom,
    // keyboard steps) that need the full flag but not a fresh read of the source.
    void UpdateUIPaintOnly(bool full);

    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    // The charts take the keyboard focus when the mouse enters them only while this is set.
    bool focusOnHover = true;
    bool showSelectionFrame = false;
    VornQtGDIRectangleElementAppearance selectionFrameAppearance;
    QPointer<VornQtUIComponentDataSourceBase> dataSource;
    // The widget's own rectangle at the last paint event, or in scene mode after a resize.
    VornQtGDIRect rect;
    bool fullRedraw = false;
    VornQtGDIScene* scene = nullptr;
    bool useGraphics = false;
    QHBoxLayout* layout = nullptr;
    bool selected = false;
    bool mousePressed = false;
    VornQtGDIPointF pressPosition;

private:
    void RunRedraw(VornQtGDIPainter& painter);
    void RedrawScene();

    std::unique_ptr<VornQtGDILayerView> layerView;
    QMetaObject::Connection sourceDestroyed;
    bool dataChangePending = false;
    bool dataChangeRedraw = false;
    bool redrawing = false;
    bool sceneRedrawQueued = false;
};
