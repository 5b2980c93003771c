/*
 * Hands input on by posting newly allocated events to the parent. The copies are needed because Qt
 * deletes a posted event after delivery, while the original stays with its sender. Without a
 * parent the input is dropped.
 */
#include "VornQtGDIScene.h"

#include <QCoreApplication>
#include <QGraphicsSceneMouseEvent>
#include <QKeyEvent>
#include <QMouseEvent>

VornQtGDIScene::VornQtGDIScene(QObject* parent)
    : QGraphicsScene(parent)
{
}

void VornQtGDIScene::keyPressEvent(QKeyEvent* event)
{
    if (QObject* target = parent()) {
        QCoreApplication::postEvent(target,
                                    new QKeyEvent(event->type(), event->key(), event->modifiers(), event->text(),
                                                  event->isAutoRepeat(), static_cast<ushort>(event->count())));
    }
}

void VornQtGDIScene::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    // The position passed on is in scene coordinates, not view coordinates.
    if (QObject* target = parent()) {
        QCoreApplication::postEvent(target, new QMouseEvent(QEvent::MouseMove, event->scenePos(), event->button(),
                                                            event->buttons(), event->modifiers()));
    }
}
