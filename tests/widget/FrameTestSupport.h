#pragma once

#include "CBaseLayout.h"
#include "CBaseMainWidget.h"
#include "tcglobalvar.h"

#include <QGridLayout>
#include <QJsonObject>
#include <QMutexLocker>
#include <QGuiApplication>
#include <QLabel>
#include <QRect>
#include <QTest>
#include <QWindow>
#include <QCoreApplication>

#include <ostream>
#include <QStringList>

#include <vector>

// Readable values in failure messages.
#ifndef KEST_TEST_QSTRING_PRINTTO // also defined by the other shared test headers
#define KEST_TEST_QSTRING_PRINTTO
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
#endif

inline void PrintTo(const QPoint& point, std::ostream* os)
{
    *os << '(' << point.x() << ", " << point.y() << ')';
}

inline void PrintTo(const QRect& rect, std::ostream* os)
{
    *os << '(' << rect.x() << ", " << rect.y() << ' ' << rect.width() << 'x' << rect.height() << ')';
}

namespace WidgetTest {

// A frameless window laid out as the quote main window lays out its five areas: the title
// strip (30 px) across the top, the navigation bar on the left, the page in the centre,
// the handicap panel on the right and the status bar at the bottom. Each area starts with
// a label naming it.
class TestFrame : public CBaseMainWidget, public CBaseLayout<EMainLayout, 5>
{
public:
    static constexpr const char* kAreaNames[5] = {"NaviLeft", "TitleTop", "QuoteCenter", "HandicapRight",
                                                  "StatusBottom"};

    explicit TestFrame(int windowId = 2, int naviWidth = 58, int handicapWidth = 120)
        : CBaseMainWidget(nullptr, QRect(0, 0, 0, 30), windowId)
        , m_naviWidth(naviWidth)
        , m_handicapWidth(handicapWidth)
    {
        setMinimumSize(200, 150);
        reLayout();
        for (int area = 0; area < 5; ++area) {
            auto* label = new QLabel(QString::fromLatin1(kAreaNames[area]));
            label->setObjectName(QStringLiteral("content") + QString::fromLatin1(kAreaNames[area]));
            label->setAlignment(Qt::AlignCenter);
            label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
            AddCustomWidget(static_cast<EMainLayout>(area), label);
        }
    }

    using CBaseLayout<EMainLayout, 5>::getWidget;

private:
    void reLayout() override
    {
        auto* grid = new QGridLayout(this);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setSpacing(0);
        for (int area = 0; area < 5; ++area)
            getWidget(static_cast<EMainLayout>(area))->setObjectName(QString::fromLatin1(kAreaNames[area]));
        getWidget(TitleTop)->setFixedHeight(30);
        getWidget(StatusBottom)->setFixedHeight(30);
        getWidget(NaviLeft)->setFixedWidth(m_naviWidth);
        getWidget(HandicapRight)->setFixedWidth(m_handicapWidth);
        grid->addWidget(getWidget(TitleTop), 0, 0, 1, 3);
        grid->addWidget(getWidget(NaviLeft), 1, 0);
        grid->addWidget(getWidget(QuoteCenter), 1, 1);
        grid->addWidget(getWidget(HandicapRight), 1, 2);
        grid->addWidget(getWidget(StatusBottom), 2, 0, 1, 3);
        // The page takes whatever room the side areas leave.
        grid->setColumnStretch(1, 1);
        grid->setRowStretch(1, 1);
    }

    int m_naviWidth;
    int m_handicapWidth;
};

// Mouse events through the window system, as QTest's window overloads send them (same
// button state and time stamps), with the cursor given in global coordinates: a window
// that moved under the cursor is hit where the cursor now is, and a held button keeps the
// grab. Unlike QTest, a point at the window's own origin stays there instead of becoming
// the window's centre.
inline void SendMouse(QWidget* window, const QPoint& global, QEvent::Type type, Qt::MouseButton button)
{
    // The window system applies geometry asynchronously; its late answers to an earlier
    // move or resize must land before the event is mapped, not in the middle of a drag.
    QGuiApplication::sync();
    QWindow* handle = window->windowHandle();
    if (type == QEvent::MouseButtonPress)
        QTestPrivate::qtestMouseButtons.setFlag(button, true);
    else if (type == QEvent::MouseButtonRelease)
        QTestPrivate::qtestMouseButtons.setFlag(button, false);
    qt_handleMouseEvent(handle, handle->mapFromGlobal(global), global, QTestPrivate::qtestMouseButtons,
                        type == QEvent::MouseMove ? Qt::NoButton : button, type, Qt::NoModifier,
                        ++QTest::lastMouseTimestamp);
    QCoreApplication::processEvents();
}

inline void MoveCursor(QWidget* window, const QPoint& global)
{
    SendMouse(window, global, QEvent::MouseMove, Qt::NoButton);
}

inline void Press(QWidget* window, const QPoint& global, Qt::MouseButton button = Qt::LeftButton)
{
    SendMouse(window, global, QEvent::MouseButtonPress, button);
}

inline void Release(QWidget* window, const QPoint& global, Qt::MouseButton button = Qt::LeftButton)
{
    SendMouse(window, global, QEvent::MouseButtonRelease, button);
    // The next press is never taken for the second click of a double click.
    QTest::lastMouseTimestamp += QTest::mouseDoubleClickInterval;
}

inline void DoubleClick(QWidget* window, const QPoint& global)
{
    SendMouse(window, global, QEvent::MouseButtonPress, Qt::LeftButton);
    SendMouse(window, global, QEvent::MouseButtonRelease, Qt::LeftButton);
    Press(window, global);
    Release(window, global);
}

// Hovers at the press point, presses, moves the cursor by each step in turn and releases.
inline void Drag(QWidget* window, QPoint global, const QList<QPoint>& steps, Qt::MouseButton button = Qt::LeftButton)
{
    MoveCursor(window, global);
    Press(window, global, button);
    for (const QPoint& step : steps) {
        global += step;
        MoveCursor(window, global);
    }
    Release(window, global, button);
}

// The analytics events queued so far, oldest first; the queue is left empty.
inline std::vector<QJsonObject> TakeAnalyticsEvents()
{
    tcglobalvar* queue = tcglobalvar::GetInstance();
    QMutexLocker lock(&queue->m_mutex);
    std::vector<QJsonObject> events;
    for (const CSerializeDataToJson& event : queue->m_vecEvents)
        events.push_back(event.getMjsonobj());
    queue->m_vecEvents.clear();
    return events;
}

// "event:value:…" of each event queued so far, with the values of these properties in
// this order; the queue is left empty.
inline QStringList TakeEventTexts(const QStringList& properties)
{
    QStringList texts;
    for (const QJsonObject& event : TakeAnalyticsEvents()) {
        const QJsonObject values = event.value(QStringLiteral("properties")).toObject();
        QStringList parts{event.value(QStringLiteral("event")).toString()};
        for (const QString& property : properties)
            parts << values.value(property).toString();
        texts << parts.join(QLatin1Char(':'));
    }
    return texts;
}

} // namespace WidgetTest
