/*
 * Builds the minute chart's default look: the constructor sets two text looks, while the rest
 * comes from member initialisers and the nested appearances' own constructors.
 */
#include "VornQtUIComponentMinuteTrendAppearance.h"

#include "VornQtUIComponentMinuteTrendAppearanceDefaults.h"

using namespace VornQtMinuteTrendDefaults;

VornQtUIComponentMinuteTrendAppearance::VornQtUIComponentMinuteTrendAppearance(QObject* parent)
    : VornQtUIComponentAppearance(parent)
{
    timeAxisText = Text(VornQtGDIColor(139, 139, 140, 255), 9);
    dayLabelText = Text(Grey, 12);
}

VornQtUIComponentMinuteTrendAppearance::~VornQtUIComponentMinuteTrendAppearance() = default;
