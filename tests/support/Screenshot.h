#pragma once

#include <QImage>
#include <QString>

class QWidget;

namespace KestTest {

// Saves a picture of a main state for review by eye, as
// <build>/screenshots/<library>/<name>.png. Returns the file's path, or an empty
// text when it could not be written (the caller's test decides whether that fails).
QString SaveScreenshot(const QImage& image, const QString& library, const QString& name);

// Renders the widget (shown or not) at its current size and saves it as above.
QString SaveScreenshot(QWidget* widget, const QString& library, const QString& name);

// Delivers the layout requests still posted (labels that took new texts, widgets just
// shown or resized), so that a picture taken next shows the final geometry.
void LayOutPending();

// The folder the pictures of one library go to.
QString ScreenshotFolder(const QString& library);

} // namespace KestTest
