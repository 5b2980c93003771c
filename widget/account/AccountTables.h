#pragma once

// The account panels' names for the trade text tables they share with the order entry:
// each is the same table object (TradeTextTables.h), never a copy.

#include "TradeTextTables.h"
#include "kestwidget_export.h"

// Account field ids: the keys of AccountFieldCaptions and of the lists per account kind.
enum EAccountField : int {
    AccountField_RiskGrade = 0,
    AccountField_RiskValue = 1,
    AccountField_ForcedLiquidation = 2,
    AccountField_NetAssets = 3,
    AccountField_MarketValue = 4,
    AccountField_LongMarketValue = 5,
    AccountField_ShortMarketValue = 6,
    AccountField_StockMarketValue = 7,
    AccountField_DerivativeProfit = 8,
    AccountField_AvailableCash = 9,
    AccountField_Cash = 10,
    AccountField_AvailableMargin = 11,
    AccountField_UsedMargin = 12,
    AccountField_AvailableMaintenanceMargin = 13,
    AccountField_UsedMaintenanceMargin = 14,
    AccountField_BuyingPower = 15,
    AccountField_FrozenFunds = 16,
    AccountField_CollateralValue = 17,
    AccountField_PositionProfit = 18,
    AccountField_Arrears = 19,
    AccountField_HasArrears = 20,
};

// Field id to caption, and the fields each account kind's panels show, in display order.
extern KESTWIDGET_EXPORT const TradeTextTable& AccountFieldCaptions;
extern KESTWIDGET_EXPORT const TradeFieldLists& DetailFieldsByBroker;
// Risk grade (0 safe, 1 safe but at risk overnight, 2 high, 3 very high) to its name, and
// to its tip for the IB and the ST account; kinds 0 and 1 have no tip table.
extern KESTWIDGET_EXPORT const TradeTextTable& SafeGradeNames;
extern KESTWIDGET_EXPORT const TradeTextTable& IBSafeGradeTips;
extern KESTWIDGET_EXPORT const TradeTextTable& STSafeGradeTips;
extern KESTWIDGET_EXPORT const TradeTextTablesByBroker& SafeGradeTipsByBroker;
