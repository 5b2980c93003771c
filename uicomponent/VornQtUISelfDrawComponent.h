#pragma once

#include "VornQtUIComponentBase.h"
#include "vornqtuicomponent_export.h"

// A component that draws itself; base of the chart layers and of the market charts.
class VORNQTUICOMPONENT_EXPORT VornQtUISelfDrawComponent : public VornQtUIComponentBase
{
    Q_OBJECT
public:
    explicit VornQtUISelfDrawComponent(VornQtGDIColor background = VornQtGDIColor(13, 14, 20, 255),
                                       bool useGraphics = false, QWidget* parent = nullptr);
    ~VornQtUISelfDrawComponent() override;
};
