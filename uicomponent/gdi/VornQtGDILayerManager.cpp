/*
 * Keeps at most one layer per key. The map's raw pointers own nothing; Qt's parent link deletes
 * the layers.
 */
#include "VornQtGDILayerManager.h"

#include "VornQtGDILayer.h"

VornQtGDILayerManager::VornQtGDILayerManager(QObject* parent)
    : QObject(parent)
{
}

VornQtGDILayerManager::~VornQtGDILayerManager() = default;

void VornQtGDILayerManager::AddLayer(qint64 key)
{
    if (layers.count(key) == 0)
        layers.emplace(key, new VornQtGDILayer(this));
}
