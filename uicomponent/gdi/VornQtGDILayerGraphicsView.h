#pragma once

#include "VornQtUIComponentGlobal.h"

#include <QGraphicsView>

// The view that shows a component's scene.
class VORNQTUICOMPONENT_AUTOTEST_EXPORT VornQtGDILayerGraphicsView : public QGraphicsView
{
    Q_OBJECT
public:
    using QGraphicsView::QGraphicsView;
};
