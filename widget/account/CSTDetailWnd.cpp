/*
 * Fills the detail column from a table that pairs each account field with a member of
 * STAccountInfo. The constructor has the base class place the rows; UpdateUI then looks each one
 * up by field and writes the member's text into it. A field with no row is skipped.
 */
#include "CSTDetailWnd.h"

#include "AccountPayloads.h"
#include "AccountTables.h"
#include "AccountValueFormat.h"
#include "CAccountObserverCenter.h"
#include "CGlobalVar.h"

#include <QLabel>

namespace {

// The last value is passed to SetAccountAmount as its colour switch; only the position profit sets
// it.
const AccountAmountRow<STAccountInfo> kRows[] = {
    {AccountField_NetAssets, &STAccountInfo::totalAssets, false},
    {AccountField_StockMarketValue, &STAccountInfo::stockMarketValue, false},
    {AccountField_PositionProfit, &STAccountInfo::positionProfit, true},
    {AccountField_DerivativeProfit, &STAccountInfo::unrealizedMarginProfit, false},
    {AccountField_AvailableCash, &STAccountInfo::availableCash, false},
    {AccountField_AvailableMargin, &STAccountInfo::availableMargin, false},
    {AccountField_UsedMaintenanceMargin, &STAccountInfo::usedMaintenanceMargin, false},
    {AccountField_AvailableMaintenanceMargin, &STAccountInfo::availableMaintenanceMargin, false},
};

} // namespace

CSTDetailWnd::CSTDetailWnd(QWidget* parent) : CBaseDetailWnd(parent)
{
    // Creates the two layouts that PlaceRows fills, so it has to run first.
    m_ui.setupUi(this);
    m_ui.line->setObjectName(QStringLiteral("horLine"));
    PlaceRows(m_ui.verLayoutName, m_ui.verLayoutValue);
    connect(CGlobalVar::GetInstance(), &CGlobalVar::changeColorMode, this, &CSTDetailWnd::UpdateUI);
}

CSTDetailWnd::~CSTDetailWnd() = default;

void CSTDetailWnd::UpdateUI()
{
    const STAccountInfo* info = CAccountObserverCenter::GetInstance()->PayloadOf<STAccountInfo>(Kind());
    if (!info)
        return;
    // The caption is rewritten on each update because it carries the currency: "HKD" gives
    // "净资产(HKD)：".
    if (const std::shared_ptr<Row> row = RowOf(AccountField_NetAssets))
        row->name->setText(QStringLiteral("净资产(%1)：").arg(info->baseCurrencyName));
    for (const auto& figure : kRows) {
        if (const std::shared_ptr<Row> row = RowOf(figure.field))
            SetAccountAmount(row->value, info->*figure.amount, figure.coloured);
    }
}
