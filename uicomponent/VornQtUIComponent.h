#pragma once

#include "vornqtuicomponent_export.h"

// The library's name-giving class; it has no members or behaviour of its own.
class VORNQTUICOMPONENT_EXPORT VornQtUIComponent
{
public:
    VornQtUIComponent();
};
