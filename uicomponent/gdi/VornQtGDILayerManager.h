#pragma once

#include "VornQtUIComponentGlobal.h"

#include <QObject>

#include <map>

class VornQtGDILayer;

// Layers by key, made on demand; each layer is a child of the manager and goes with it.
class VORNQTUICOMPONENT_AUTOTEST_EXPORT VornQtGDILayerManager : public QObject
{
    Q_OBJECT
public:
    explicit VornQtGDILayerManager(QObject* parent = nullptr);
    ~VornQtGDILayerManager() override;

    // Makes a layer under the key unless one is there already.
    void AddLayer(qint64 key);

private:
    std::map<qint64, VornQtGDILayer*> layers;
};
