#pragma once

#include "VornQtGDIColor.h"
#include "VornQtGDIElement.h"
#include "VornQtGDIFont.h"
#include "VornQtGDIPointF.h"
#include "VornQtGDIRect.h"
#include "VornQtGDITextEncoding.h"
#include "vornqtuicomponent_export.h"

#include <string>

class VORNQTUICOMPONENT_EXPORT VornQtGDITextElementAppearance : public VornQtGDIElementAppearance
{
public:
    VornQtGDITextElementAppearance();

    VornQtGDIColor textColor; // alpha 0: the text is not drawn
    VornQtGDIFont font;       // the default font with the family "Roboto Cn"
    int alignment = 0x84;     // Qt alignment flags for the rectangle form: centred both ways
    int wrapMode = 0;         // Qt text-option wrap mode: no wrap
    VornQtGDITextEncodedType encodedType = VornQtGDITextEncodedLocal8Bit;
    int elideMode = 3; // Qt elide mode for the rectangle form: no eliding
};

// Drawn into rect when rect has a positive width and height, else with its baseline
// starting at position.
class VORNQTUICOMPONENT_EXPORT VornQtGDITextElement : public VornQtGDIElement
{
public:
    double GetTextWidth() const;
    double GetTextHeight() const;

    std::string text;
    VornQtGDIRect rect;
    VornQtGDIPointF position;
    VornQtGDITextElementAppearance appearance;
};
