#pragma once

#include "VornQtGDIFrameElement.h"
#include "VornQtGDILineElement.h"
#include "VornQtGDITextElement.h"
#include "VornQtUIComponentAppearance.h"
#include "vornqtuicomponent_export.h"

// The minute chart's volume pane: frame, labels and the bars of rising, falling and flat minutes.
class VORNQTUICOMPONENT_EXPORT VornQtUIComponentMinuteTrendVolumeInfoAreaAppearance
    : public VornQtUIComponentAppearance
{
    Q_OBJECT
public:
    explicit VornQtUIComponentMinuteTrendVolumeInfoAreaAppearance(QObject* parent = nullptr);
    ~VornQtUIComponentMinuteTrendVolumeInfoAreaAppearance() override;

    bool showFrame = true;
    VornQtGDIFrameElementAppearance frame;
    bool showVolumeLabels = true;
    VornQtGDITextElementAppearance volumeLabelText;
    VornQtGDILineElementAppearance riseBar;
    VornQtGDILineElementAppearance fallBar;
    VornQtGDILineElementAppearance flatBar;
};
