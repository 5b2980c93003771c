/*
 * Fills the volume pane's style once, in the constructor; the two show flags are not touched, so
 * they keep their in-class true and frame and labels start switched on.
 */
#include "VornQtUIComponentMinuteTrendVolumeInfoAreaAppearance.h"

#include "VornQtUIComponentMinuteTrendAppearanceDefaults.h"

using namespace VornQtMinuteTrendDefaults;

VornQtUIComponentMinuteTrendVolumeInfoAreaAppearance::VornQtUIComponentMinuteTrendVolumeInfoAreaAppearance(
    QObject* parent)
    : VornQtUIComponentAppearance(parent)
{
    frame = Frame(4);
    volumeLabelText = Text(Grey, 9);
    riseBar = Line(Rise);
    fallBar = Line(Fall);
    flatBar = Line(VornQtGDIColor(247, 251, 255, 255));
}

VornQtUIComponentMinuteTrendVolumeInfoAreaAppearance::~VornQtUIComponentMinuteTrendVolumeInfoAreaAppearance() =
    default;
