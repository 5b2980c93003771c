#pragma once

#include "VornQtGDIElement.h"
#include "VornQtGDIPathElement.h"
#include "VornQtGDIRect.h"
#include "vornqtuicomponent_export.h"

class VORNQTUICOMPONENT_EXPORT VornQtGDIRectangleElementAppearance : public VornQtGDIElementAppearance
{
public:
    VornQtGDIPathElementAppearance pathAppearance; // a black one-pixel outline, no fill
};

// The painter skips a rectangle without height.
class VORNQTUICOMPONENT_EXPORT VornQtGDIRectangleElement : public VornQtGDIElement
{
public:
    VornQtGDIRect rect;
    VornQtGDIRectangleElementAppearance appearance;
};
