/*
 * Backs the types that the component's signals carry: equality of two chart descriptions, the grid
 * size that belongs to a display style, and registration with Qt's meta-type system.
 */
#include "VornQtMultiMinKLineComponentTypes.h"

#include <QCoreApplication>

bool VornQtMultiMinKLineComponentItemInfo::operator==(const VornQtMultiMinKLineComponentItemInfo& other) const
{
    return itemType == other.itemType && exchange == other.exchange && code == other.code && period == other.period;
}

VornQtMultiMinKLineComponentGrid VornQtMultiMinKLineComponentGridOf(VornQtMultiMinKLineComponentDisplayStyle style)
{
    switch (style) {
    // Rows come first, so six means 2 rows of 3.
    case VornQtMultiMinKLineComponentDisplayStyle_Four: return {2, 2};
    case VornQtMultiMinKLineComponentDisplayStyle_Six: return {2, 3};
    case VornQtMultiMinKLineComponentDisplayStyle_Nine: return {3, 3};
    default: return {};
    }
}

void VornQtMultiMinKLineComponentRegisterMetaTypes()
{
    qRegisterMetaType<VornQtMultiMinKLineComponentItemInfo>("VornQtMultiMinKLineComponentItemInfo");
    qRegisterMetaType<VornQtMultiMinKLineComponentDisplayStyle>("VornQtMultiMinKLineComponentDisplayStyle");
    qRegisterMetaType<VornQtMultiMinKLineComponentItemType>("VornQtMultiMinKLineComponentItemType");
}

// Qt calls the function from the QCoreApplication constructor, or at once when the application
// object already exists.
Q_COREAPP_STARTUP_FUNCTION(VornQtMultiMinKLineComponentRegisterMetaTypes)
