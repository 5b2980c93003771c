#pragma once

#include <QDebug>
#include <QPixmap>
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

} // namespace KestNotice
