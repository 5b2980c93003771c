#pragma once

// One zoom level of the K-line chart: candle width and gap in pixels, and how many bars one
// slot holds.
struct VornQtUIComponentKLineTrendScaleParameter
{
    double candleWidth = 5;
    double candleGap = 3;
    int mergeCount = 1;
};
