#pragma once

// Indicator of the lower pane. Other stored values select none.
enum VornQtUIComponentKLineDecisionIndex : int
{
    KLineDecisionIndexVOL = 0,
    KLineDecisionIndexMACD = 1,
    KLineDecisionIndexKDJ = 2,
    KLineDecisionIndexRSI = 3,
    KLineDecisionIndexWR = 4,
    KLineDecisionIndexDMA = 5,
    KLineDecisionIndexDMI = 6,
    KLineDecisionIndexPSY = 7,
    KLineDecisionIndexCR = 8,
    KLineDecisionIndexARBR = 9,
    KLineDecisionIndexCCI = 10,
    KLineDecisionIndexBIAS = 11,
    KLineDecisionIndexTRIX = 12,
};
