#pragma once

#include "VornQtGDIColor.h"
#include "VornQtGDIEllipseElement.h"
#include "VornQtGDILineElement.h"
#include "VornQtGDIPathElement.h"
#include "VornQtGDIRectangleElement.h"
#include "VornQtGDITextElement.h"
#include "VornQtUIComponentAppearance.h"
#include "vornqtuicomponent_export.h"

#include <vector>

// One indicator line: whether it is drawn, its pen, the colour of its value in the legend and
// the dot the cross line puts on it.
class VORNQTUICOMPONENT_EXPORT VornQtUIComponentKLineTrendIndexLineAppearance
{
public:
    VornQtUIComponentKLineTrendIndexLineAppearance() = default;
    // A one-pixel solid line of the colour, with a value text and a dot of the same colour.
    explicit VornQtUIComponentKLineTrendIndexLineAppearance(const VornQtGDIColor& color);

    bool show = true;
    VornQtGDIPathElementAppearance line;
    VornQtGDITextElementAppearance valueText;
    VornQtGDIEllipseElementAppearance dot;
};

// The lines of the fifteen indicators. The multi-line indicators (MA, VOL, RSI, WR, BIAS) keep
// one look per configured period, in order; a period without a look is not drawn.
class VORNQTUICOMPONENT_EXPORT VornQtUIComponentKLineTrendIndexAppearance : public VornQtUIComponentAppearance
{
    Q_OBJECT
public:
    using LineAppearance = VornQtUIComponentKLineTrendIndexLineAppearance;

    explicit VornQtUIComponentKLineTrendIndexAppearance(QObject* parent = nullptr);
    ~VornQtUIComponentKLineTrendIndexAppearance() override;

    // The palette's k-th colour for line k (from 0), wrapping after the sixth.
    static VornQtGDIColor PaletteColor(int k);

    bool showMA = true;
    std::vector<LineAppearance> maLines;
    bool showBOLL = true;
    LineAppearance bollMid;
    LineAppearance bollUpper;
    LineAppearance bollLower;
    bool showVOL = true;
    VornQtGDIRectangleElementAppearance volumeRiseBar;
    VornQtGDIRectangleElementAppearance volumeFallBar;
    std::vector<LineAppearance> volumeLines;
    bool showMACD = true;
    LineAppearance macdDif;
    LineAppearance macdDea;
    bool showMACDBars = true;
    VornQtGDILineElementAppearance macdRiseBar;
    VornQtGDILineElementAppearance macdFallBar;
    // The colour of the bar value in the legend.
    VornQtGDITextElementAppearance macdValueText;
    bool showKDJ = true;
    LineAppearance kdjK;
    LineAppearance kdjD;
    LineAppearance kdjJ;
    bool showRSI = true;
    std::vector<LineAppearance> rsiLines;
    bool showWR = true;
    std::vector<LineAppearance> wrLines;
    bool showDMA = true;
    LineAppearance dmaDif;
    LineAppearance dmaDifMa;
    bool showDMI = true;
    LineAppearance dmiPdi;
    LineAppearance dmiMdi;
    LineAppearance dmiAdx;
    LineAppearance dmiAdxr;
    bool showPSY = true;
    LineAppearance psy;
    bool showCR = true;
    LineAppearance cr;
    LineAppearance crMa1;
    LineAppearance crMa2;
    LineAppearance crMa3;
    bool showARBR = true;
    LineAppearance ar;
    LineAppearance br;
    bool showCCI = true;
    LineAppearance cci;
    bool showBIAS = true;
    std::vector<LineAppearance> biasLines;
    bool showTRIX = true;
    LineAppearance trix;
    LineAppearance trma;
};
