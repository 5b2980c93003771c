#pragma once

#include "VornQtGDITextElement.h"
#include "VornQtUIComponentAppearance.h"
#include "vornqtuicomponent_export.h"

// The K-line chart's head row: the instrument's name and the period tag; the price-pane legend
// follows them.
class VORNQTUICOMPONENT_EXPORT VornQtUIComponentKLineTrendHeadAppearance : public VornQtUIComponentAppearance
{
    Q_OBJECT
public:
    explicit VornQtUIComponentKLineTrendHeadAppearance(QObject* parent = nullptr);
    ~VornQtUIComponentKLineTrendHeadAppearance() override;

    bool showName = true;
    VornQtGDITextElementAppearance nameText;
    double maxNameWidth = 150;
    // Between the name and the legend.
    double legendGap = 10;
    bool showPeriodTag = false;
    VornQtGDITextElementAppearance periodText;
    // Between the name and the period tag, and after the tag.
    double tagGap = 2;
};
