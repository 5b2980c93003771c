#pragma once

// Indicator of the price pane. Other stored values select none.
enum VornQtUIComponentKLineCommonIndex : int
{
    KLineCommonIndexMA = 0,
    KLineCommonIndexBOLL = 1,
};
