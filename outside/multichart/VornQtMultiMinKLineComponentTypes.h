#pragma once

#include "VexaDataModuleQuoteDefine.h"
#include "vornqtmultiminklinecomponent_export.h"

#include <QMetaType>

#include <string>

// How many charts the component shows: 1 four (2 x 2), 2 six (3 columns x 2 rows), 3 nine
// (3 x 3); 0 none.
enum VornQtMultiMinKLineComponentDisplayStyle : int {
    VornQtMultiMinKLineComponentDisplayStyle_None = 0,
    VornQtMultiMinKLineComponentDisplayStyle_Four = 1,
    VornQtMultiMinKLineComponentDisplayStyle_Six = 2,
    VornQtMultiMinKLineComponentDisplayStyle_Nine = 3,
};

// What one chart of the component shows.
enum VornQtMultiMinKLineComponentItemType : int {
    VornQtMultiMinKLineComponentItemType_Minute = 1,
    VornQtMultiMinKLineComponentItemType_KLine = 2,
};

// One chart as the component's signals describe it.
struct VORNQTMULTIMINKLINECOMPONENT_EXPORT VornQtMultiMinKLineComponentItemInfo
{
    int itemType = 0;     // 1 the intraday minute chart, any other value a K-line chart
    std::string exchange; // UTF-8
    std::string code;     // UTF-8
    int period = 0;       // a quote period type; 1 for the minute chart

    bool operator==(const VornQtMultiMinKLineComponentItemInfo& other) const;
    bool operator!=(const VornQtMultiMinKLineComponentItemInfo& other) const { return !(*this == other); }
};

// Rows and columns of a style's grid: (0, 0) for none and for values outside the table.
struct VornQtMultiMinKLineComponentGrid
{
    int rows = 0;
    int columns = 0;
    int Count() const { return rows * columns; }
};
VORNQTMULTIMINKLINECOMPONENT_EXPORT VornQtMultiMinKLineComponentGrid
VornQtMultiMinKLineComponentGridOf(VornQtMultiMinKLineComponentDisplayStyle style);

Q_DECLARE_METATYPE(VornQtMultiMinKLineComponentItemInfo)
Q_DECLARE_METATYPE(VornQtMultiMinKLineComponentDisplayStyle)
Q_DECLARE_METATYPE(VornQtMultiMinKLineComponentItemType)

// Registers the three types under the names the component's signals spell, for queued and
// text-based connections. Runs when the library loads; calling it again does no harm.
VORNQTMULTIMINKLINECOMPONENT_EXPORT void VornQtMultiMinKLineComponentRegisterMetaTypes();
