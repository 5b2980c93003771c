/*
 * Gives a frameless window its own moving, edge resizing and maximizing. Mouse moves without a
 * button keep m_resizeRegion current; a press reads it to choose between resizing and dragging,
 * later moves carry that out, and a release ends both. Maximizing is a geometry change remembered
 * in m_bMaximized, not Qt's window state, and while it lasts the edges are inactive. Events from
 * filtered objects are also passed to the tooltip center, except for window id 2.
 */
#include "CBaseMainWidget.h"

#include "CToolTipCenter.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>

namespace {

// Only these two ids register as tooltip owners; the constructor and destructor both ask here, so
// that registering and releasing stay paired.
bool OwnsTooltipEntry(int windowId)
{
    return windowId == 0 || windowId == 1;
}

Qt::CursorShape CursorOf(int region)
{
    switch (region) {
    case ResizeRegion_Left:
    case ResizeRegion_Right:
        return Qt::SizeHorCursor;
    case ResizeRegion_Top:
    case ResizeRegion_Bottom:
        return Qt::SizeVerCursor;
    case ResizeRegion_TopLeft:
    case ResizeRegion_BottomRight:
        return Qt::SizeFDiagCursor;
    case ResizeRegion_TopRight:
    case ResizeRegion_BottomLeft:
        return Qt::SizeBDiagCursor;
    default:
        return Qt::ArrowCursor;
    }
}

// The length of one side after a resize, within the window's size limits.
int Clamp(int length, int minimum, int maximum)
{
    // The lower limit is at least 1, because an edge dragged past the opposite one gives a zero or
    // negative length: -20 with a minimum of 0 becomes 1.
    return qBound(qMax(1, minimum), length, maximum);
}

} // namespace

CBaseMainWidget::CBaseMainWidget(QWidget* parent, const QRect& dragRect, int windowId)
    : QWidget(parent)
    , m_dragRect(dragRect)
    , m_windowId(windowId)
{
    // A window of its own even with a parent: the frame is drawn by the window itself.
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint);
    // Without tracking, moves arrive only while a button is held, and the resize region would not
    // be known when the press comes.
    setMouseTracking(true);
    if (OwnsTooltipEntry(m_windowId))
        CToolTipCenter::GetInstance()->SetOwner(m_windowId, this);
}

CBaseMainWidget::~CBaseMainWidget()
{
    if (OwnsTooltipEntry(m_windowId))
        CToolTipCenter::GetInstance()->ReleaseOwner(m_windowId, this);
}

bool CBaseMainWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (m_windowId != 2)
        CToolTipCenter::GetInstance()->OnMouseMove(m_windowId, watched, event);
    // The event is only observed; the base's answer lets it go on to the watched object.
    return QWidget::eventFilter(watched, event);
}

// The rectangle's width and height serve as the right and bottom limits in window coordinates, and
// all limits are exclusive. A strip of (0, 0, 800, 30) accepts x from 1 to 799 and y from 1 to 29.
bool CBaseMainWidget::IsInDragArea(const QPoint& pos) const
{
    return m_dragRect.x() < pos.x() && pos.x() < m_dragRect.width() && m_dragRect.y() < pos.y()
        && pos.y() < m_dragRect.height();
}

int CBaseMainWidget::GetResizeRegion() const
{
    return m_resizeRegion;
}

bool CBaseMainWidget::IsMaximized() const
{
    return m_bMaximized;
}

int CBaseMainWidget::GetWindowId() const
{
    return m_windowId;
}

// Corners are tested before sides, since a corner point also satisfies both of its sides. With an
// edge width of 5 and a window 800 wide, x up to 5 is left and x from 795 is right.
int CBaseMainWidget::HitTest(const QPoint& pos) const
{
    const bool left = pos.x() <= m_edgeWidth;
    const bool top = pos.y() <= m_edgeWidth;
    const bool right = width() - pos.x() <= m_edgeWidth;
    const bool bottom = height() - pos.y() <= m_edgeWidth;
    if (left && top)
        return ResizeRegion_TopLeft;
    if (right && bottom)
        return ResizeRegion_BottomRight;
    if (right && top)
        return ResizeRegion_TopRight;
    if (left && bottom)
        return ResizeRegion_BottomLeft;
    if (left)
        return ResizeRegion_Left;
    if (right)
        return ResizeRegion_Right;
    if (top)
        return ResizeRegion_Top;
    if (bottom)
        return ResizeRegion_Bottom;
    return ResizeRegion_None;
}

void CBaseMainWidget::UpdateResizeRegion(const QPoint& pos)
{
    m_resizeRegion = HitTest(pos);
    setCursor(CursorOf(m_resizeRegion));
}

void CBaseMainWidget::mousePressEvent(QMouseEvent* event)
{
    // A zero width or height stands for the whole window and is filled in at the first press, when
    // the real size is known.
    if (m_dragRect.width() == 0)
        m_dragRect.setWidth(width());
    if (m_dragRect.height() == 0)
        m_dragRect.setHeight(height());
    // Relies on the region found by the last move. Resizing takes precedence over dragging; when
    // the window is not resizable, a press on an edge inside the drag area can still start a drag.
    if (m_resizeRegion != ResizeRegion_None && m_bResizable)
        m_bResizing = true;
    if (!m_bResizing && IsInDragArea(event->pos()) && event->button() == Qt::LeftButton) {
        m_bDragging = true;
        m_bDragMoving = false;
        m_pressOffset = event->pos();
        m_pressGlobal = event->globalPos();
    }
    QWidget::mousePressEvent(event);
}

void CBaseMainWidget::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint global = event->globalPos();
    if (m_bDragging) {
        // The drag starts on the cursor's travel since the press, so that a window near
        // the screen's origin moves as readily as any other.
        if (!m_bDragMoving
            && (global - m_pressGlobal).manhattanLength() > QApplication::startDragDistance())
            m_bDragMoving = true;
        if (m_bDragMoving) {
            // Has to run before the move, because it recalculates m_pressOffset for the restored
            // size.
            if (m_bMaximized)
                RestoreUnderCursor();
            move(global - m_pressOffset);
            // Taken from the position the window really got, so the next step starts from there
            // even if the move was not carried out exactly.
            m_pressOffset = global - pos();
        }
    }
    // A maximized window neither resizes nor updates its region, which stays at the none value set
    // on maximizing.
    if (!m_bMaximized) {
        if (m_bResizing)
            ResizeTo(global);
        else
            UpdateResizeRegion(mapFromGlobal(global)); // the window may have moved under it
    }
    QWidget::mouseMoveEvent(event);
}

void CBaseMainWidget::mouseReleaseEvent(QMouseEvent* event)
{
    m_bDragging = false;
    m_bDragMoving = false;
    m_bResizing = false;
    QWidget::mouseReleaseEvent(event);
}

void CBaseMainWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A double click on a resize edge does not toggle, even where the edge overlaps the drag area.
    if (IsInDragArea(event->pos()) && m_resizeRegion == ResizeRegion_None)
        OnShowMaximized();
    // The base implementation calls mousePressEvent, so the press logic runs after the toggle and
    // sees the new state.
    QWidget::mouseDoubleClickEvent(event);
}

void CBaseMainWidget::resizeEvent(QResizeEvent* event)
{
    // A title strip that spans the whole window keeps spanning it.
    if (m_dragRect.width() == event->oldSize().width())
        m_dragRect.setWidth(event->size().width());
    if (m_dragRect.height() == event->oldSize().height())
        m_dragRect.setHeight(event->size().height());
    QWidget::resizeEvent(event);
}

void CBaseMainWidget::ResizeTo(const QPoint& globalPos)
{
    // QRect's right and bottom are the last pixels inside, hence the + 1 and - 1 in the lengths
    // below.
    const QRect old = geometry();
    int left = old.left();
    int top = old.top();
    int right = old.right();
    int bottom = old.bottom();
    switch (m_resizeRegion) {
    case ResizeRegion_Left:
        left = globalPos.x();
        break;
    case ResizeRegion_Right:
        right = globalPos.x();
        break;
    case ResizeRegion_Top:
        top = globalPos.y();
        break;
    case ResizeRegion_Bottom:
        bottom = globalPos.y();
        break;
    case ResizeRegion_TopLeft:
        left = globalPos.x();
        top = globalPos.y();
        break;
    case ResizeRegion_BottomRight:
        right = globalPos.x();
        bottom = globalPos.y();
        break;
    case ResizeRegion_TopRight:
        right = globalPos.x();
        top = globalPos.y();
        break;
    case ResizeRegion_BottomLeft:
        left = globalPos.x();
        bottom = globalPos.y();
        break;
    default:
        return;
    }

    // Within the size limits the dragged edge stops and the opposite edge stays, so the
    // window never slides when it cannot shrink any more.
    const int width = Clamp(right - left + 1, minimumWidth(), maximumWidth());
    // An unchanged left means the right side gives way, otherwise the left does. For a window from
    // 100 to 499 with minimum width 300, dragging the left edge to 300 asks for 200, gets 300, and
    // left becomes 499 - 300 + 1 = 200.
    if (left == old.left())
        right = left + width - 1;
    else
        left = right - width + 1;
    const int height = Clamp(bottom - top + 1, minimumHeight(), maximumHeight());
    if (top == old.top())
        bottom = top + height - 1;
    else
        top = bottom - height + 1;
    setGeometry(QRect(QPoint(left, top), QPoint(right, bottom)));
}

// Call only while maximized, since OnShowMaximized toggles. The maximized width is read first
// because the toggle changes width(). A press at x 960 of 1920 in a window that returns to 800
// wide becomes 960 * 800 / 1920 = 400.
void CBaseMainWidget::RestoreUnderCursor()
{
    const int maximizedWidth = width();
    OnShowMaximized();
    // The press keeps its share of the title strip's width in the narrower window, so the
    // window comes back under the cursor.
    const int x = maximizedWidth > 0 ? m_pressOffset.x() * width() / maximizedWidth : 0;
    m_pressOffset = QPoint(qBound(0, x, width() - 1), qBound(0, m_pressOffset.y(), height() - 1));
}

void CBaseMainWidget::OnShowMaximized()
{
    if (m_bMaximized) {
        m_bMaximized = false;
        setGeometry(m_normalGeometry);
        // Returns without clearing the drag flags, so a drag that restores the window goes on
        // moving it.
        return;
    }
    m_bMaximized = true;
    // Saved before the geometry changes; this is what the next toggle returns to.
    m_normalGeometry = geometry();
    setGeometry(AvailableGeometry());
    // Ends a drag or resize under way, so that the next mouse move does not pull the window out of
    // its new place.
    m_bDragging = false;
    m_bDragMoving = false;
    m_bResizing = false;
    m_resizeRegion = ResizeRegion_None;
    setCursor(Qt::ArrowCursor);
}

QRect CBaseMainWidget::AvailableGeometry() const
{
    // Chosen by the window's centre, so a window across two screens fills the one holding its
    // middle. The centre can lie on no screen, hence the fallbacks; with no screen at all the
    // window keeps its geometry.
    QScreen* screen = QGuiApplication::screenAt(geometry().center());
    if (!screen)
        screen = this->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // The available area leaves out space the desktop reserves, such as a task bar.
    return screen ? screen->availableGeometry() : geometry();
}
