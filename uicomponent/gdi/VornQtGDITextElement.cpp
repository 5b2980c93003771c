/*
 * Measures a text through the font of its appearance; the height comes from the font alone,
 * whatever the text.
 */
#include "VornQtGDITextElement.h"

VornQtGDITextElementAppearance::VornQtGDITextElementAppearance()
{
    font.setFamily("Roboto Cn");
}

double VornQtGDITextElement::GetTextWidth() const
{
    return appearance.font.GetStringWidth(text, appearance.encodedType);
}

double VornQtGDITextElement::GetTextHeight() const
{
    return appearance.font.GetFontHeight();
}
