/*
 * Compiles CBaseLayout once for each listed pair of enumeration and area count. The instances that
 * the header declares extern get their code from here, so each needs its line in this list, with
 * the same count, since the count is part of the type.
 */
#include "CBaseLayout.h"

template class CBaseLayout<EMainLayout, 5>;
template class CBaseLayout<EPCLiveLayout, 2>;
template class CBaseLayout<EPCBullListManLayout, 2>;
template class CBaseLayout<ETradeMainLayout, 3>;
template class CBaseLayout<ETradeSubLayout, 5>;
template class CBaseLayout<EAccountLayout, 5>;
template class CBaseLayout<ETradeHandicapLayout, 3>;
template class CBaseLayout<EFastTradeLayout, 3>;
template class CBaseLayout<EFastAccountLayout, 3>;
template class CBaseLayout<StockDetailWindow::EStockDetailLayoutType, 3>;
template class CBaseLayout<EInformationLayout, 2>;
template class CBaseLayout<EOrderLayout, 2>;
template class CBaseLayout<ETickLayout, 2>;
template class CBaseLayout<ETickDetailLayout, 5>;
template class CBaseLayout<EHandicapLayout, 6>;
template class CBaseLayout<EHisMinLayout, 3>;
template class CBaseLayout<EAccountInfoLayout, 2>;
