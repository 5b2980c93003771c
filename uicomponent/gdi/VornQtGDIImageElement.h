#pragma once

#include "VornQtGDIElement.h"
#include "VornQtGDIPointF.h"
#include "vornqtuicomponent_export.h"

#include <QPixmap>

// A pixmap drawn at its natural size with its left-top corner at position.
class VORNQTUICOMPONENT_EXPORT VornQtGDIImageElement : public VornQtGDIElement
{
public:
    bool IsValid() const override;

    VornQtGDIPointF position;
    QPixmap pixmap;
};
