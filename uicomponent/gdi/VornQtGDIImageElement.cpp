/*
 * A null pixmap has zero width and height and therefore fails.
 */
#include "VornQtGDIImageElement.h"

bool VornQtGDIImageElement::IsValid() const
{
    return pixmap.width() >= 1 && pixmap.height() >= 1;
}
