#pragma once

#include "VornQtUIComponentGlobal.h"

#include <QGraphicsPathItem>

// The scene item of one drawn path.
class VORNQTUICOMPONENT_AUTOTEST_EXPORT VornQtGDILayerPathElement : public QGraphicsPathItem
{
public:
    using QGraphicsPathItem::QGraphicsPathItem;
};
