#pragma once

#include "VornQtUISelfDrawComponent.h"
#include "vornqtuicomponent_export.h"

// Base of the minute chart and the K-line chart.
class VORNQTUICOMPONENT_EXPORT VornQtUIComponentMarketTrend : public VornQtUISelfDrawComponent
{
    Q_OBJECT
public:
    explicit VornQtUIComponentMarketTrend(VornQtGDIColor background = VornQtGDIColor(13, 14, 20, 255),
                                          bool useGraphics = false, QWidget* parent = nullptr);
    ~VornQtUIComponentMarketTrend() override;
};
