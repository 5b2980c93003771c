#include "AccountTables.h"

// References bound to objects of static storage are set before any code runs, so they are
// usable during the initialisation of other sources too.
const TradeTextTable& AccountFieldCaptions = AccountFieldNames;
const TradeFieldLists& DetailFieldsByBroker = AccountFieldsByBroker;
const TradeTextTable& SafeGradeNames = RiskLevelNames;
const TradeTextTable& IBSafeGradeTips = RiskTipsIB;
const TradeTextTable& STSafeGradeTips = RiskTipsST;
const TradeTextTablesByBroker& SafeGradeTipsByBroker = RiskTipsByBroker;
