#pragma once

#include "vornqtuicomponent_export.h"

#include <QObject>

// Base of the charts' data sources. Whoever creates a source owns it and deletes it;
// a chart only reads it while it redraws.
class VORNQTUICOMPONENT_EXPORT VornQtUIComponentDataSourceBase : public QObject
{
    Q_OBJECT
public:
    explicit VornQtUIComponentDataSourceBase(QObject* parent = nullptr);
    ~VornQtUIComponentDataSourceBase() override;

    // Whether the source holds enough to draw; a chart redraws from a source handed
    // to it only while it is valid.
    virtual bool IsValid() const;
};
