#pragma once

#include "VornQtGDIRect.h"

#include <QMetaType>

// An area selected on the K-line chart: the bars at its two corners (start <= end), the
// rectangle the corners span, and valid = 1 once a selection was made.
struct VornQtUIComponentKLineTrendFrameSelectionInfo
{
    long long startIndex = 0;
    long long endIndex = 0;
    VornQtGDIRect rect;
    int valid = 0;
};

Q_DECLARE_METATYPE(VornQtUIComponentKLineTrendFrameSelectionInfo)
