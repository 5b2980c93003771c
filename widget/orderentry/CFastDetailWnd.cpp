/*
 * Fills the rows of a figure panel from the observer's AccountInfo payload. The constructor has
 * the base class set up the layout; each UpdateUI then announces the currency, shows or hides the
 * margin rows and writes the amounts, matching rows to figures by field number.
 */
#include "CFastDetailWnd.h"

#include "AccountPayloads.h"
#include "CAccountObserverCenter.h"
#include "CBaseAccountObserver.h"
#include "CUserMngCenter.h"
#include "LocaleNumber.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

// The figure of each account field the panel fills.
const QString* FigureOf(const AccountInfo& info, int field)
{
    // The result points into info, so it must not outlive the payload. An unlisted field gives
    // null, and its row keeps its text.
    switch (field) {
    case 3: return &info.netAssetsHkd;
    case 4: return &info.marketValueHkd;
    case 9: return &info.availableCashHkd;
    case 15: return &info.buyingPowerHkd;
    case 16: return &info.frozenFundsHkd;
    case 17: return &info.collateralValueHkd;
    case 18: return &info.positionProfitHkd;
    case 19: return &info.arrearsHkd;
    default: return nullptr;
    }
}

} // namespace

CFastDetailWnd::CFastDetailWnd(QWidget* parent)
    : CBaseDetailWnd(parent)
    , m_layout(new QVBoxLayout)
{
    InitDetailLayout(m_layout);
}

CFastDetailWnd::~CFastDetailWnd() = default;

void CFastDetailWnd::UpdateUI()
{
    CBaseAccountObserver* observer = CAccountObserverCenter::GetInstance()->GetObserver(Kind());
    const AccountInfo* info = observer ? observer->PayloadAs<AccountInfo>() : nullptr;
    // Without a payload nothing changes: no currency is announced and the old figures stay.
    if (!info)
        return;
    emit SigBaseCcy(QStringLiteral("港元"));

    // Collateral and debt mean something only to a margin account.
    const std::string& accountType = CUserMngCenter::GetInstance()->GetUserInfoInCurrBroker().account_type;
    // Any other type, such as an empty one, leaves both rows as they are.
    if (accountType == "C" || accountType == "M") {
        // 17 is the collateral value and 19 the debt; a field without a row is skipped.
        for (const int field : {17, 19}) {
            if (const auto row = RowOf(field)) {
                row->name->setVisible(accountType == "M");
                row->value->setVisible(accountType == "M");
            }
        }
    }
    for (const auto& [field, row] : Rows()) {
        if (const QString* figure = FigureOf(*info, field))
            row->value->setText(FormatLocaleNumber(*figure, 2));
    }
}
