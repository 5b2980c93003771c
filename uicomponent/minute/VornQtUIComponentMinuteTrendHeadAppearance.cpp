/*
 * Sets the default text looks of the head row; its switches and sizes start from the header's
 * initialisers.
 */
#include "VornQtUIComponentMinuteTrendHeadAppearance.h"

#include "VornQtUIComponentMinuteTrendAppearanceDefaults.h"

using namespace VornQtMinuteTrendDefaults;

VornQtUIComponentMinuteTrendHeadAppearance::VornQtUIComponentMinuteTrendHeadAppearance(QObject* parent)
    : VornQtUIComponentAppearance(parent)
{
    nameText = Text(White, 12);
    // Bold and encoding are set after the assignment, which replaces the whole look.
    nameText.font.setBold(true);
    nameText.encodedType = VornQtGDITextEncodedUtf8;
    legendText = Text(Grey, 12);
    additionalText = Text(Grey, 9);
    crossPriceText = Text(PriceBlue, 12);
    crossAverageText = Text(AverageYellow, 12);
}

VornQtUIComponentMinuteTrendHeadAppearance::~VornQtUIComponentMinuteTrendHeadAppearance() = default;
