#pragma once

// What dragging with the left button does on the K-line chart. Other stored values do neither.
enum VornQtUIComponentKLineMouseOperationMode : int
{
    KLineMouseOperationZoom = 1, // select an area to zoom into
    KLineMouseOperationMove = 2, // move the bars
};
