#pragma once

#include "vornqtuicomponent_export.h"

// Bases of the drawing records: an element says what to draw, its appearance how.
class VORNQTUICOMPONENT_EXPORT VornQtGDIElementAppearance
{
public:
    VornQtGDIElementAppearance() = default;
    VornQtGDIElementAppearance(const VornQtGDIElementAppearance&) = default;
    VornQtGDIElementAppearance(VornQtGDIElementAppearance&&) = default;
    VornQtGDIElementAppearance& operator=(const VornQtGDIElementAppearance&) = default;
    VornQtGDIElementAppearance& operator=(VornQtGDIElementAppearance&&) = default;
    virtual ~VornQtGDIElementAppearance();
};

class VORNQTUICOMPONENT_EXPORT VornQtGDIElement
{
public:
    VornQtGDIElement() = default;
    VornQtGDIElement(const VornQtGDIElement&) = default;
    VornQtGDIElement(VornQtGDIElement&&) = default;
    VornQtGDIElement& operator=(const VornQtGDIElement&) = default;
    VornQtGDIElement& operator=(VornQtGDIElement&&) = default;
    virtual ~VornQtGDIElement();

    // The painter skips an element that is not valid.
    virtual bool IsValid() const;
};
