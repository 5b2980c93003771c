/*
 * Decides whether an arrow's sizes can be drawn; a NaN size fails too, as its comparisons are
 * false.
 */
#include "VornQtGDIArrowElement.h"

bool VornQtGDIArrowElement::IsValid() const
{
    return appearance.headSize > 0 && appearance.arrowSize > 0 && appearance.headSize <= appearance.arrowSize;
}
