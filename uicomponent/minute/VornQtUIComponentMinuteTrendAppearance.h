#pragma once

#include "VornQtGDITextElement.h"
#include "VornQtUIComponentAppearance.h"
#include "VornQtUIComponentMinuteTrendCrossLineAppearance.h"
#include "VornQtUIComponentMinuteTrendHeadAppearance.h"
#include "VornQtUIComponentMinuteTrendInfoAreaAppearance.h"
#include "VornQtUIComponentMinuteTrendVolumeInfoAreaAppearance.h"
#include "vornqtuicomponent_export.h"

// Every size, colour, font and show flag of the minute chart; the chart reads it at
// every redraw. Rising values are red and falling green until the chart swaps them.
class VORNQTUICOMPONENT_EXPORT VornQtUIComponentMinuteTrendAppearance : public VornQtUIComponentAppearance
{
    Q_OBJECT
public:
    explicit VornQtUIComponentMinuteTrendAppearance(QObject* parent = nullptr);
    ~VornQtUIComponentMinuteTrendAppearance() override;

    double leftAxisWidth = 65;
    double headHeight = 30;
    double rightAxisWidth = 55;
    double timeAxisHeight = 20;
    unsigned int priceAreaWeight = 5;
    unsigned int volumeAreaWeight = 2;
    double volumeAreaGap = 20;
    bool showPriceArea = true;
    VornQtUIComponentMinuteTrendInfoAreaAppearance infoArea;
    bool showVolumeArea = true;
    VornQtUIComponentMinuteTrendVolumeInfoAreaAppearance volumeInfoArea;
    bool showCrossLine = true;
    VornQtUIComponentMinuteTrendCrossLineAppearance crossLine;
    // The time axis is left out only when this and both pane flags are off.
    bool showTimeAxis = true;
    VornQtGDITextElementAppearance timeAxisText;
    bool showHead = true;
    VornQtUIComponentMinuteTrendHeadAppearance head;
    // Without an active cross line the head and the volume gap show the last minute.
    bool showLatestInfo = true;
    bool showDayLabels = true;
    VornQtGDITextElementAppearance dayLabelText;
};
