#pragma once

#include "VornQtUIComponentGlobal.h"

#include <QGraphicsScene>

// The scene a component draws into in scene mode. Key presses and mouse moves over
// its view are posted back to the scene's parent (the component) as ordinary widget
// events, so a component handles input the same way in both drawing modes.
class VORNQTUICOMPONENT_AUTOTEST_EXPORT VornQtGDIScene : public QGraphicsScene
{
    Q_OBJECT
public:
    explicit VornQtGDIScene(QObject* parent);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
};
