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

// What the notices share: their pictures and their showing times.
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

} // namespace KestNotice
