/*
 * Describes an ellipse by its centre and two half-axes, with outline and fill kept in a path
 * appearance.
 */
#pragma once

#include "VornQtGDIElement.h"
#include "VornQtGDIPathElement.h"
#include "VornQtGDIPointF.h"
#include "vornqtuicomponent_export.h"

class VORNQTUICOMPONENT_EXPORT VornQtGDIEllipseElementAppearance : public VornQtGDIElementAppearance
{
public:
    VornQtGDIPathElementAppearance pathAppearance;
};

/* Has no IsValid of its own, so the base's answer applies and radii of 0 still count as valid. */
class VORNQTUICOMPONENT_EXPORT VornQtGDIEllipseElement : public VornQtGDIElement
{
public:
    VornQtGDIPointF center;
    double radiusX = 0;
    double radiusY = 0;
    VornQtGDIEllipseElementAppearance appearance;
};
