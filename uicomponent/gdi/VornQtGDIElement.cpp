/*
 * Holds the out-of-line virtual destructors of the drawing records and makes an element valid
 * unless its subclass overrides the test.
 */
#include "VornQtGDIElement.h"

VornQtGDIElementAppearance::~VornQtGDIElementAppearance() = default;

VornQtGDIElement::~VornQtGDIElement() = default;

bool VornQtGDIElement::IsValid() const
{
    return true;
}
