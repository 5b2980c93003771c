#pragma once

#include "VornQtUIComponentGlobal.h"

#include <QPointer>
#include <QWidget>

class VornQtGDILayerGraphicsView;

// Supplies a graphics view made without parent. The view may be handed to another
// widget's layout; it is deleted with this object unless its new parent went first.
class VORNQTUICOMPONENT_AUTOTEST_EXPORT VornQtGDILayerView : public QWidget
{
    Q_OBJECT
public:
    explicit VornQtGDILayerView(QWidget* parent = nullptr);
    ~VornQtGDILayerView() override;

    VornQtGDILayerGraphicsView* GetGraphicsView() const;

private:
    QPointer<VornQtGDILayerGraphicsView> graphicsView;
};
