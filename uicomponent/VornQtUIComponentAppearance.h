#pragma once

#include "vornqtuicomponent_export.h"

#include <QObject>

// Base of every appearance group of the charts.
class VORNQTUICOMPONENT_EXPORT VornQtUIComponentAppearance : public QObject
{
    Q_OBJECT
public:
    explicit VornQtUIComponentAppearance(QObject* parent = nullptr);
    ~VornQtUIComponentAppearance() override;
};
