/*
 * Exercises the GDI scene, its graphics view, the layer classes and the text element through real
 * Qt widgets and events. In SceneOverSink an EventSink is the scene's parent and records what the
 * scene passes on, while a view shows the scene and takes the test's input. The event is sent
 * first and the event loop is run next, because the scene queues what it forwards; only then is
 * the sink read. The layer tests follow ownership instead, through QPointer and the QObject tree.
 */
#include "PixelProbe.h"
#include "VornQtGDILayer.h"
#include "VornQtGDILayerGraphicsView.h"
#include "VornQtGDILayerManager.h"
#include "VornQtGDILayerTextElement.h"
#include "VornQtGDILayerView.h"
#include "VornQtGDIScene.h"

#include <QApplication>
#include <QGraphicsRectItem>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Keeps copies of the key and mouse-move events it receives.
class EventSink : public QWidget
{
public:
    struct Key
    {
        int key;
        Qt::KeyboardModifiers modifiers;
        QString text;
        bool autoRepeat;
        int count;
    };

    std::vector<Key> keys;
    std::vector<QPointF> moves;
    std::vector<Qt::MouseButtons> moveButtons;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        keys.push_back({event->key(), event->modifiers(), event->text(), event->isAutoRepeat(), event->count()});
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        moves.push_back(event->localPos());
        moveButtons.push_back(event->buttons());
    }
};

// A component stand-in: the sink owns the scene, a graphics view shows it.
struct SceneOverSink
{
    SceneOverSink()
    {
        scene = new VornQtGDIScene(&sink);
        // The view looks at a scene area that starts at (100, 50), so view and scene
        // positions differ.
        scene->setSceneRect(100, 50, 200, 100);
        view.setScene(scene);
        // A frame or a scroll bar would take room from the 200 by 100 viewport and shift the
        // mapping. Without them its top left corner shows scene point (100, 50).
        view.setFrameStyle(0);
        view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.resize(200, 100);
        view.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
    }

    // Members are destroyed in reverse order: the view goes first, then the sink, which deletes
    // the scene as its QObject child. The scene pointer is therefore not deleted here.
    EventSink sink;
    VornQtGDIScene* scene;
    VornQtGDILayerGraphicsView view;
};

} // namespace

TEST(GdiScene, KeyPressesReachTheParentAsQueuedEvents)
{
    SceneOverSink fixture;
    // Text, auto-repeat and a count of 3 differ from QKeyEvent's defaults, so a field lost in the
    // copy shows up.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Left, Qt::ShiftModifier, QStringLiteral("x"), true, 3);
    QApplication::sendEvent(&fixture.view, &press);
    EXPECT_TRUE(fixture.sink.keys.empty()); // not delivered in the same turn
    QCoreApplication::processEvents();
    ASSERT_EQ(fixture.sink.keys.size(), 1u);
    const EventSink::Key& key = fixture.sink.keys.front();
    EXPECT_EQ(key.key, Qt::Key_Left);
    EXPECT_EQ(key.modifiers, Qt::ShiftModifier);
    EXPECT_EQ(key.text, QStringLiteral("x"));
    EXPECT_TRUE(key.autoRepeat);
    EXPECT_EQ(key.count, 3);
}

TEST(GdiScene, MouseMovesReachTheParentWithTheScenePosition)
{
    SceneOverSink fixture;
    QMouseEvent move(QEvent::MouseMove, QPointF(30, 40), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(fixture.view.viewport(), &move);
    QCoreApplication::processEvents();
    ASSERT_FALSE(fixture.sink.moves.empty());
    // Viewport (30, 40) plus the scene offset (100, 50) gives (130, 90), carried as the local
    // position. Only the last move is compared, so an earlier one from the window system does no
    // harm.
    EXPECT_EQ(fixture.sink.moves.back(), QPointF(130, 90));
    EXPECT_EQ(fixture.sink.moveButtons.back(), Qt::LeftButton);
}

// Keys and moves over a scene that has no component to go to are taken and dropped: the
// view neither scrolls by them nor hands them to the widget it sits in, and the scene keeps
// its items where they are.
TEST(GdiScene, SceneWithoutParentDropsInputQuietly)
{
    auto* scene = new VornQtGDIScene(nullptr);
    scene->setSceneRect(0, 0, 600, 400); // larger than the view: arrow keys could scroll it
    QGraphicsRectItem* item = scene->addRect(10, 10, 50, 30);
    item->setFlag(QGraphicsItem::ItemIsMovable);
    EventSink sink;
    sink.resize(200, 100);
    // The sink is the view's parent widget here, not the scene's parent. Qt passes an ignored key
    // or mouse event on to the parent widget, so input the view leaves unaccepted would be
    // recorded.
    auto* view = new VornQtGDILayerGraphicsView(scene, &sink);
    view->resize(200, 100);
    sink.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sink));
    const int horizontal = view->horizontalScrollBar()->value();
    const int vertical = view->verticalScrollBar()->value();

    // A scroll area scrolls by the arrow and page keys and ignores a plain letter, so the list
    // covers both ways a key could have an effect.
    for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Right, Qt::Key_PageDown, Qt::Key_A}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(view, &press);
    }
    QMouseEvent move(QEvent::MouseMove, QPointF(30, 20), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &move);
    QCoreApplication::processEvents();

    EXPECT_EQ(view->horizontalScrollBar()->value(), horizontal);
    EXPECT_EQ(view->verticalScrollBar()->value(), vertical);
    EXPECT_TRUE(sink.keys.empty());
    EXPECT_TRUE(sink.moves.empty());
    ASSERT_EQ(scene->items().size(), 1);
    // addRect keeps (10, 10) in the rectangle itself; the item's position starts at (0, 0) and
    // would change if the item were dragged.
    EXPECT_EQ(item->pos(), QPointF(0, 0));
    EXPECT_EQ(scene->sceneRect(), QRectF(0, 0, 600, 400));
    // The view goes before the scene it shows, and deleting it takes it out of the sink's
    // children. The scene has no parent to delete it.
    delete view;
    delete scene;
}

TEST(GdiLayerTextElement, PlacementDecidesBoundsAndTheEncodingDecidesWhetherItPaints)
{
    VornQtGDITextElementAppearance appearance;
    appearance.font.setFamily("WenQuanYi Micro Hei");
    appearance.font.setPixelSize(14);
    appearance.textColor = VornQtGDIColor(1, 2, 3, 255);
    appearance.encodedType = VornQtGDITextEncodedUtf8;
    appearance.alignment = Qt::AlignLeft | Qt::AlignTop;
    appearance.elideMode = Qt::ElideMiddle;

    const VornQtGDILayerTextElement byPosition("涨跌幅", VornQtGDIPointF(5, 20), &appearance);
    EXPECT_TRUE(byPosition.boundingRect().isEmpty());
    EXPECT_TRUE(byPosition.acceptHoverEvents());

    VornQtGDILayerTextElement byRect("涨跌幅", VornQtGDIRect(2, 3, 60, 20), &appearance);
    EXPECT_EQ(byRect.boundingRect(), QRectF(2, 3, 60, 20));
    EXPECT_EQ(byRect.appearance.textColor, appearance.textColor);
    EXPECT_EQ(byRect.appearance.alignment, appearance.alignment);
    EXPECT_EQ(byRect.appearance.elideMode, Qt::ElideMiddle);
    EXPECT_EQ(byRect.appearance.font.pixelSize(), 14);

    const auto paintItem = [](VornQtGDILayerTextElement& item) {
        QImage image(80, 30, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setPen(Qt::green);
        item.paint(&painter, nullptr, nullptr);
        EXPECT_EQ(painter.pen().color(), QColor(Qt::green)); // restored
        painter.end();
        return image;
    };
    EXPECT_FALSE(PixelProbe::InkBounds(paintItem(byRect)).isNull());
    // Only the encoding changes between the two paints, so the blank second image is due to it.
    byRect.appearance.encodedType = static_cast<VornQtGDITextEncodedType>(2);
    EXPECT_TRUE(PixelProbe::InkBounds(paintItem(byRect)).isNull());
}

TEST(GdiLayers, ManagerMakesOneLayerPerKeyAndDeletesThem)
{
    auto manager = std::make_unique<VornQtGDILayerManager>();
    // The repeated key 1 adds nothing, so three calls leave two layers. A negative key works too.
    manager->AddLayer(1);
    manager->AddLayer(1);
    manager->AddLayer(-7);
    const QList<VornQtGDILayer*> layers = manager->findChildren<VornQtGDILayer*>();
    ASSERT_EQ(layers.size(), 2);
    QPointer<VornQtGDILayer> first(layers[0]);
    manager.reset();
    EXPECT_TRUE(first.isNull());
}

TEST(GdiLayers, LayerViewHandsOutItsGraphicsViewAndDeletesIt)
{
    QPointer<VornQtGDILayerGraphicsView> view;
    {
        VornQtGDILayerView layerView;
        view = layerView.GetGraphicsView();
        ASSERT_FALSE(view.isNull());
        // With no parent widget, it falls to the layer view to delete the graphics view at the end
        // of this block.
        EXPECT_EQ(view->parent(), nullptr);
    }
    EXPECT_TRUE(view.isNull());

    // A view adopted by another widget that goes first is not deleted twice.
    auto layerView = std::make_unique<VornQtGDILayerView>();
    {
        QWidget adopter;
        layerView->GetGraphicsView()->setParent(&adopter);
    }
    // The adopter deleted its child, and the layer view notices: it returns null and has nothing
    // left to delete at reset.
    EXPECT_EQ(layerView->GetGraphicsView(), nullptr);
    layerView.reset();

    // Without its own Q_OBJECT a class would inherit the base's meta object and report the base's
    // name.
    EXPECT_STREQ(VornQtGDILayerView::staticMetaObject.className(), "VornQtGDILayerView");
    EXPECT_STREQ(VornQtGDILayerManager::staticMetaObject.className(), "VornQtGDILayerManager");
    EXPECT_STREQ(VornQtGDILayer::staticMetaObject.className(), "VornQtGDILayer");
    EXPECT_STREQ(VornQtGDILayerGraphicsView::staticMetaObject.className(), "VornQtGDILayerGraphicsView");
}
