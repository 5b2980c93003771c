#pragma once

#include "VornQtUIComponentGlobal.h"

#include <QObject>
#include <QWidget>

#include <memory>

// One drawing layer: owns a widget of its own, made without parent or window flags.
class VORNQTUICOMPONENT_AUTOTEST_EXPORT VornQtGDILayer : public QObject
{
    Q_OBJECT
public:
    explicit VornQtGDILayer(QObject* parent = nullptr);
    ~VornQtGDILayer() override;

private:
    std::unique_ptr<QWidget> widget;
};
