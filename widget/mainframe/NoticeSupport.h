#pragma once

#include <QApplication>
#include <QDebug>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <QString>
#include <QtGlobal>

#include <climits>

// What the notices and popups share: their pictures, their showing times and places, and
// how a popup is run.
namespace KestNotice {

// The picture at the path; a path that names no readable picture is logged and gives an
// empty picture. No path means no picture, which is not an error.
inline QPixmap LoadPicture(const QString& path, const char* owner)
{
    if (path.isEmpty())
        return QPixmap();
    QPixmap picture(path);
    if (picture.isNull())
        qWarning().noquote() << owner << "cannot read the picture" << path;
    return picture;
}

// A showing time in timer milliseconds: a negative time hides at once (a timer refuses
// negative intervals and would never fire), a huge one is cut to the longest interval a
// timer holds.
inline int Milliseconds(int seconds)
{
    return qBound(0, seconds, INT_MAX / 1000) * 1000;
}

// Places a notice window over the middle of the window the user works in, or of the
// screen when no window of the program is active.
inline void CentreOnWork(QWidget* notice)
{
    QRect area;
    if (const QWidget* window = QApplication::activeWindow())
        area = window->frameGeometry();
    else if (const QScreen* screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    if (area.isValid())
        notice->move(area.center() - notice->rect().center());
}

// Places a notice window over a widget: centred across it and `top` pixels below its top
// edge, or centred both ways when `top` is negative. A notice is a window of its own, so
// the place is taken in screen coordinates.
inline void PlaceOver(QWidget* notice, const QWidget* widget, int top = -1)
{
    const QPoint origin = widget->mapToGlobal(QPoint(0, 0));
    const int x = (widget->width() - notice->width()) / 2;
    const int y = top < 0 ? (widget->height() - notice->height()) / 2 : top;
    notice->move(origin + QPoint(x, y));
}

// Shows a popup made on the heap, modally but without a nested event loop: it deletes
// itself when closed, and goes with its parent when the parent goes first (a trade window
// closed by an invalid token), so that nothing is left owning it twice.
inline void ShowModal(QWidget* popup)
{
    popup->setAttribute(Qt::WA_DeleteOnClose);
    popup->setWindowModality(Qt::ApplicationModal);
    popup->show();
    popup->raise();
    popup->activateWindow();
}

// Brings a popup that is still open forward; false when there is none (one popup at a time).
inline bool RaiseIfOpen(QWidget* popup)
{
    if (!popup)
        return false;
    popup->raise();
    popup->activateWindow();
    return true;
}

} // namespace KestNotice
