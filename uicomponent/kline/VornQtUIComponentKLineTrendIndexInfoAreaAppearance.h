#pragma once

#include "VornQtGDIFrameElement.h"
#include "VornQtGDITextElement.h"
#include "VornQtUIComponentAppearance.h"
#include "vornqtuicomponent_export.h"

// The K-line chart's lower pane: frame and the indicator's axis labels.
class VORNQTUICOMPONENT_EXPORT VornQtUIComponentKLineTrendIndexInfoAreaAppearance : public VornQtUIComponentAppearance
{
    Q_OBJECT
public:
    explicit VornQtUIComponentKLineTrendIndexInfoAreaAppearance(QObject* parent = nullptr);
    ~VornQtUIComponentKLineTrendIndexInfoAreaAppearance() override;

    bool showFrame = true;
    // Its row count is also the number of axis labels.
    VornQtGDIFrameElementAppearance frame;
    bool showAxisText = true;
    VornQtGDITextElementAppearance axisText;
};
