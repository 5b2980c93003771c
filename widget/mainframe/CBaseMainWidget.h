#pragma once

#include "kestwidget_export.h"

#include <QPoint>
#include <QRect>
#include <QWidget>

// The edge or corner of a frameless window under the cursor; a press there resizes.
enum ResizeRegion : int {
    ResizeRegion_None = 0,
    ResizeRegion_Left = 1,
    ResizeRegion_Right = 2,
    ResizeRegion_Top = 3,
    ResizeRegion_Bottom = 4,
    ResizeRegion_TopLeft = 5,
    ResizeRegion_BottomRight = 6,
    ResizeRegion_TopRight = 7,
    ResizeRegion_BottomLeft = 8,
};

// Base of the top-level windows that draw their own frame: the left button drags the
// window by its title strip, a 3-pixel band along every edge and corner resizes it, and
// a double click on the title strip (or OnShowMaximized) fills the available area of
// the window's screen and restores it again. A drag of a maximized window restores it
// under the cursor and goes on as a move.
//
// Window ids: 0 the quote main window, 1 the trade main window, 2 any other window. The
// windows 0 and 1 own their entry of the tooltip registry (CToolTipCenter).
class KESTWIDGET_EXPORT CBaseMainWidget : public QWidget
{
    Q_OBJECT

public:
    // dragRect is the title strip in window coordinates; a width or height of 0 stands
    // for the window's whole width or height.
    CBaseMainWidget(QWidget* parent, const QRect& dragRect, int windowId);
    ~CBaseMainWidget() override;

    // Hands the events of the registered tooltip widgets to the registry; swallows none.
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Strictly inside the title strip: x < pos.x < width and y < pos.y < height of the
    // strip's rectangle.
    bool IsInDragArea(const QPoint& pos) const;
    // The ResizeRegion under the cursor, kept current while no button is held.
    int GetResizeRegion() const;
    bool IsMaximized() const;
    int GetWindowId() const;

public slots:
    // Maximizes a normal window to the available area of its screen, or restores the
    // geometry it had before.
    void OnShowMaximized();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    const int m_edgeWidth = 3;
    int m_resizeRegion = ResizeRegion_None;
    QRect m_dragRect;
    const int m_windowId;
    QPoint m_pressOffset;     // cursor relative to the window's top-left while dragging
    QRect m_normalGeometry;   // the geometry before maximizing
    bool m_bDragging = false;
    bool m_bResizing = false;
    const bool m_bResizable = true;
    bool m_bMaximized = false;

private:
    int HitTest(const QPoint& pos) const;
    void UpdateResizeRegion(const QPoint& pos);
    void ResizeTo(const QPoint& globalPos);
    void RestoreUnderCursor();
    QRect AvailableGeometry() const;

    QPoint m_pressGlobal;     // where the drag's press happened
    bool m_bDragMoving = false; // the cursor has travelled past the drag distance
};
