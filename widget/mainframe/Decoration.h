#pragma once

#include "kestwidget_export.h"

#include <QMetaType>
#include <Qt>

// How a column shows its cells, beyond text and colour: the alignment of cell and header
// text, and, for painters that draw an icon beside the text, the icon's distance from the
// aligned edge and whether to draw it. The plain cell painter ignores it.
// A registered meta type, named "Decoration".
struct KESTWIDGET_EXPORT Decoration
{
    int alignment = Qt::AlignCenter; // Qt::Alignment bits; 132 = centred both ways
    int offset = 0;                  // pixels from the aligned edge
    bool flag = false;               // draw the icon

    // Registers the type under its name; runs when the library loads, and may run again.
    static int RegisterMetaType();
};

Q_DECLARE_METATYPE(Decoration)
