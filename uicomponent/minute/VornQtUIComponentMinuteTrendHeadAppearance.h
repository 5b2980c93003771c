/*
 * Holds the switches, gaps and text looks of a head row as plain public members; assigning one
 * sends no signal by itself.
 */
#pragma once

#include "VornQtGDISize.h"
#include "VornQtGDITextElement.h"
#include "VornQtUIComponentAppearance.h"
#include "vornqtuicomponent_export.h"

// The minute chart's head row: name, extra text, legend and the crossed minute's price and average.
class VORNQTUICOMPONENT_EXPORT VornQtUIComponentMinuteTrendHeadAppearance : public VornQtUIComponentAppearance
{
    Q_OBJECT
public:
    explicit VornQtUIComponentMinuteTrendHeadAppearance(QObject* parent = nullptr);
    ~VornQtUIComponentMinuteTrendHeadAppearance() override;

    bool showName = true;
    // The text looks get their defaults in the constructor, while switches, widths and gaps get
    // theirs here.
    VornQtGDITextElementAppearance nameText;
    double maxNameWidth = 150;
    // The legend is the one part switched off at first; its look, mark size and gaps have defaults
    // all the same.
    bool showLegend = false;
    VornQtGDISize legendMarkSize {5, 6};
    double nameGap = 10;
    double legendGap = 10;
    double legendMarkGap = 5;
    VornQtGDITextElementAppearance legendText;
    bool showAdditionalText = true;
    VornQtGDITextElementAppearance additionalText;
    double additionalTextGap = 2;
    double crossPriceGap = 20;
    bool showCrossPrice = true;
    VornQtGDITextElementAppearance crossPriceText;
    double crossAverageGap = 15;
    bool showCrossAverage = true;
    VornQtGDITextElementAppearance crossAverageText;
};
