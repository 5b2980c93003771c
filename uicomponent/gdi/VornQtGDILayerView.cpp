/*
 * The QPointer turns null when the view is destroyed elsewhere, so the destructor then deletes
 * null, which does nothing.
 */
#include "VornQtGDILayerView.h"

#include "VornQtGDILayerGraphicsView.h"

VornQtGDILayerView::VornQtGDILayerView(QWidget* parent)
    : QWidget(parent), graphicsView(new VornQtGDILayerGraphicsView())
{
}

VornQtGDILayerView::~VornQtGDILayerView()
{
    delete graphicsView.data();
}

VornQtGDILayerGraphicsView* VornQtGDILayerView::GetGraphicsView() const
{
    return graphicsView.data();
}
