#pragma once

#include "VornQtUIComponentGlobal.h"

#include <QGraphicsLineItem>

// The scene item of one drawn line.
class VORNQTUICOMPONENT_AUTOTEST_EXPORT VornQtGDILayerLineElement : public QGraphicsLineItem
{
public:
    using QGraphicsLineItem::QGraphicsLineItem;
};
