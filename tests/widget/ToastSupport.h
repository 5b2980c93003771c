#pragma once

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QWidget>

namespace WidgetTest {

// The text of the shown toast of that name, once one shows; null when none does.
inline QLabel* ShownToastText(const char* name, int timeoutMs = 10000)
{
    QWidget* toast = nullptr;
    const bool shown = QTest::qWaitFor(
        [&] {
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (widget->objectName() == QLatin1String(name) && widget->isVisible())
                    toast = widget;
            return toast != nullptr;
        },
        timeoutMs);
    return shown ? toast->findChild<QLabel*>(QStringLiteral("text")) : nullptr;
}

// Closes the toasts of that name, so that the next one found is new.
inline void CloseToasts(const char* name)
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QLatin1String(name))
            widget->close();
    QApplication::processEvents();
}

} // namespace WidgetTest
