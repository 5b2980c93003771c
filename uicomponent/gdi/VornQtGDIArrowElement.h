#pragma once

#include "VornQtGDIElement.h"
#include "VornQtGDILineElement.h"
#include "VornQtGDIPathElement.h"
#include "VornQtGDIPointF.h"
#include "vornqtuicomponent_export.h"

class VORNQTUICOMPONENT_EXPORT VornQtGDIArrowElementAppearance : public VornQtGDIElementAppearance
{
public:
    int direction = 0; // 0..7: up-left, down-left, up-right, down-right, left, right, up, down
    VornQtGDILineElementAppearance lineAppearance;
    VornQtGDIPathElementAppearance headAppearance;
    double arrowSize = 0; // side of the square box the arrow occupies
    double headSize = 0;  // length of the head's legs along the box edges
};

// An arrow in the square box whose left-top corner is position.
class VORNQTUICOMPONENT_EXPORT VornQtGDIArrowElement : public VornQtGDIElement
{
public:
    // Needs 0 < headSize <= arrowSize, so a default arrow is invalid.
    bool IsValid() const override;

    VornQtGDIArrowElementAppearance appearance;
    VornQtGDIPointF position;
};
