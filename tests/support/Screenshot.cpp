/*
 * Turns a widget or an image into a PNG file in a folder per library and reports failure as an
 * empty path. The widget form grabs its widget and hands the picture to the image form, so both
 * follow one path rule and one set of checks.
 */
#include "Screenshot.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QPixmap>
#include <QWidget>

namespace KestTest {

QString ScreenshotFolder(const QString& library)
{
    return QStringLiteral(KEST_SCREENSHOT_DIR) + QLatin1Char('/') + library;
}

QString SaveScreenshot(const QImage& image, const QString& library, const QString& name)
{
    const QString folder = ScreenshotFolder(library);
    // mkpath also succeeds when the folder already exists, so repeated runs pass here.
    if (image.isNull() || !QDir().mkpath(folder))
        return QString();
    const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".png");
    return image.save(path, "PNG") ? path : QString();
}

void LayOutPending()
{
    // A layout that settles may post requests for its parents' layouts: a few rounds.
    for (int round = 0; round < 3; ++round) {
        // A null receiver means the layout requests of all objects in this thread.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }
}

QString SaveScreenshot(QWidget* widget, const QString& library, const QString& name)
{
    if (!widget)
        return QString();
    return SaveScreenshot(widget->grab().toImage(), library, name);
}

} // namespace KestTest
