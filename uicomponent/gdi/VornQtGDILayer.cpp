/*
 * The widget has no Qt parent, so the unique_ptr alone deletes it.
 */
#include "VornQtGDILayer.h"

VornQtGDILayer::VornQtGDILayer(QObject* parent)
    : QObject(parent), widget(std::make_unique<QWidget>())
{
}

VornQtGDILayer::~VornQtGDILayer() = default;
