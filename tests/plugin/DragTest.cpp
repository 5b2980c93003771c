#include "BasePopupWnd.h"
#include "BaseWidget.h"
#include "CPopupBase.h"
#include "PopupTitleWnd.h"
#include "PopupWindow.h"
#include "PopupWnd.h"
#include "WidgetProbe.h"

#include <QApplication>
#include <QLabel>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace {

using PluginTest::Drag;

const QPoint kStart(100, 100);

struct TitledWindow
{
    const char* family;
    std::function<std::unique_ptr<QWidget>()> make;
    std::function<QWidget*(QWidget&)> title;  // the strip that drags
    std::function<QWidget*(QWidget&)> middle; // an area that does not
};

// The three families dragged by their title strip.
const TitledWindow kTitled[] = {
    {"BasePopupWnd",
     [] {
         auto popup = std::make_unique<BasePopupWnd>();
         popup->getMidWidget()->setMinimumSize(300, 150);
         popup->setTitleWnd("标题");
         return std::unique_ptr<QWidget>(std::move(popup));
     },
     [](QWidget& w) -> QWidget* { return w.findChild<QLabel*>("topText"); },
     [](QWidget& w) -> QWidget* { return static_cast<BasePopupWnd&>(w).getMidWidget(); }},
    {"PopupWindow",
     [] {
         auto popup = std::make_unique<PopupWindow>();
         popup->getMidWidget()->setMinimumSize(300, 150);
         return std::unique_ptr<QWidget>(std::move(popup));
     },
     [](QWidget& w) -> QWidget* { return w.findChild<PopupTitleWnd*>(); },
     [](QWidget& w) -> QWidget* { return static_cast<PopupWindow&>(w).getMidWidget(); }},
    {"CPopupBase",
     [] {
         auto popup = std::make_unique<CPopupBase>();
         auto* client = new QWidget;
         client->setObjectName("client");
         client->setMinimumSize(300, 150);
         popup->SetCentralWidget(client);
         return std::unique_ptr<QWidget>(std::move(popup));
     },
     [](QWidget& w) -> QWidget* { return w.findChild<QLabel*>("title"); },
     [](QWidget& w) -> QWidget* { return w.findChild<QWidget*>("client"); }},
};

TEST(Drag, TitleStripMovesTheWindowByTheCursorsTravel)
{
    for (const TitledWindow& family : kTitled) {
        SCOPED_TRACE(family.family);
        std::unique_ptr<QWidget> window = family.make();
        window->move(kStart);
        window->show();
        ASSERT_EQ(window->pos(), kStart);

        Drag(family.title(*window), QPoint(5, 5), {{12, 3}, {25, 18}});
        EXPECT_EQ(window->pos(), kStart + QPoint(37, 21));

        // Pressing in the middle area, or with the right button on the title, moves nothing.
        Drag(family.middle(*window), QPoint(40, 40), {{30, 30}});
        Drag(family.title(*window), QPoint(5, 5), {{30, 30}}, Qt::RightButton);
        EXPECT_EQ(window->pos(), kStart + QPoint(37, 21));

        // A move after the release does not drag any more.
        PluginTest::SendMouse(window.get(), QEvent::MouseMove, QPoint(500, 500), Qt::NoButton, Qt::NoButton);
        EXPECT_EQ(window->pos(), kStart + QPoint(37, 21));
    }
}

TEST(Drag, BareWindowsDragFromAnywhereOnceTheCursorHasTravelled)
{
    const int threshold = QApplication::startDragDistance();
    std::unique_ptr<QWidget> windows[] = {std::make_unique<PopupWnd>(), std::make_unique<BaseWidget>()};
    for (auto& window : windows) {
        SCOPED_TRACE(window->metaObject()->className());
        auto* inner = new QLabel("内容", window.get());
        inner->setGeometry(20, 20, 100, 30);
        window->resize(300, 200);
        window->move(kStart);
        window->show();

        // A click with a tremble leaves the window where it is.
        Drag(window.get(), QPoint(150, 150), {{1, threshold - 1}});
        EXPECT_EQ(window->pos(), kStart);

        // Any button, any point (a label that ignores the press included).
        Drag(inner, QPoint(5, 5), {{20, 10}, {5, 5}}, Qt::RightButton);
        EXPECT_EQ(window->pos(), kStart + QPoint(25, 15));

        // Once moving, the window follows small steps too, near the screen's origin as well.
        window->move(0, 0);
        Drag(window.get(), QPoint(150, 150), {{threshold + 20, 0}, {-threshold - 17, 2}});
        EXPECT_EQ(window->pos(), QPoint(3, 2));

        // Moving without a held button never drags.
        PluginTest::SendMouse(window.get(), QEvent::MouseMove, QPoint(400, 400), Qt::NoButton, Qt::NoButton);
        EXPECT_EQ(window->pos(), QPoint(3, 2));
    }
}

} // namespace
