/*
 * Fills in the lower pane's default frame and grey axis label text at construction; both
 * visibility switches keep the values declared in the header.
 */
#include "VornQtUIComponentKLineTrendIndexInfoAreaAppearance.h"

#include "VornQtKLineTrendDefaults.h"

using namespace VornQtKLineTrendDefaults;

VornQtUIComponentKLineTrendIndexInfoAreaAppearance::VornQtUIComponentKLineTrendIndexInfoAreaAppearance(
    QObject* parent)
    : VornQtUIComponentAppearance(parent)
{
    frame = PaneFrame(4);
    axisText = Text(Grey, 9);
}

VornQtUIComponentKLineTrendIndexInfoAreaAppearance::~VornQtUIComponentKLineTrendIndexInfoAreaAppearance() = default;
