/*
 * Shows the account's figures in one of two currencies, read from the AccountInfo payload the
 * observer center holds for the panel's kind. The payload carries both currencies ready-made, so
 * the switch button only flips m_currency and calls UpdateUI, with no conversion or request. Rows
 * are looked up by field, and a field the panel has no row for is skipped.
 */
#include "CAccountDetailWnd.h"

#include "AccountPayloads.h"
#include "AccountTables.h"
#include "AccountValueFormat.h"
#include "CAccountObserverCenter.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {

// The figures of a row in Hong Kong and in US dollars.
struct CurrencyRow
{
    int field;
    QString AccountInfo::*hkd;
    QString AccountInfo::*usd;
};

// Ties a field to the two payload members that hold its figure. A new figure needs an entry here,
// or UpdateUI won't fill its row.
const CurrencyRow kRows[] = {
    {AccountField_NetAssets, &AccountInfo::netAssetsHkd, &AccountInfo::netAssetsUsd},
    {AccountField_MarketValue, &AccountInfo::marketValueHkd, &AccountInfo::marketValueUsd},
    {AccountField_AvailableCash, &AccountInfo::availableCashHkd, &AccountInfo::availableCashUsd},
    {AccountField_BuyingPower, &AccountInfo::buyingPowerHkd, &AccountInfo::buyingPowerUsd},
    {AccountField_FrozenFunds, &AccountInfo::frozenFundsHkd, &AccountInfo::frozenFundsUsd},
    {AccountField_CollateralValue, &AccountInfo::collateralValueHkd, &AccountInfo::collateralValueUsd},
    {AccountField_PositionProfit, &AccountInfo::positionProfitHkd, &AccountInfo::positionProfitUsd},
    {AccountField_Arrears, &AccountInfo::arrearsHkd, &AccountInfo::arrearsUsd},
};

const QString kHongKong = QStringLiteral("HK");
const QString kUnitedStates = QStringLiteral("US");

} // namespace

CAccountDetailWnd::CAccountDetailWnd(QWidget* parent)
    : CBaseDetailWnd(parent), m_switchBtn(new QPushButton(this))
{
    m_ui.setupUi(this);
    m_ui.line->setObjectName(QStringLiteral("horLine"));
    m_switchBtn->setObjectName(QStringLiteral("switchBtn"));
    m_switchBtn->setCursor(Qt::PointingHandCursor);
    PlaceRows(m_ui.verLayoutName, m_ui.verLayoutValue, [this](int field, const Row& row) {
        // Only the available cash is placed here, because its value shares a line with the switch
        // button; for other fields the answer is false.
        if (field != AccountField_AvailableCash)
            return false;
        // Made only when placed: a panel built for another kind never places it.
        auto* cashBox = new QHBoxLayout;
        cashBox->setContentsMargins(0, 0, 0, 0);
        cashBox->setSpacing(4);
        // The stretch of 1 gives the label the spare width, which pushes the button to the right
        // edge.
        cashBox->addWidget(row.value, 1);
        cashBox->addWidget(m_switchBtn, 0, Qt::AlignRight | Qt::AlignVCenter);
        m_ui.verLayoutValue->addLayout(cashBox);
        return true;
    });
    // Starts out as for a cash account, until a payload reports account type 1.
    ShowMarginRows(false);
    connect(m_switchBtn, &QPushButton::clicked, this, &CAccountDetailWnd::SltSwitchCurrency);
}

CAccountDetailWnd::~CAccountDetailWnd() = default;

void CAccountDetailWnd::SltSwitchCurrency()
{
    m_currency = m_currency == kHongKong ? kUnitedStates : kHongKong;
    UpdateUI();
}

// Caption and value sit in separate column layouts, so both are switched together to keep the
// columns level.
void CAccountDetailWnd::ShowMarginRows(bool show)
{
    for (const int field : {AccountField_CollateralValue, AccountField_Arrears}) {
        if (const std::shared_ptr<Row> row = RowOf(field)) {
            row->name->setVisible(show);
            row->value->setVisible(show);
        }
    }
}

void CAccountDetailWnd::UpdateUI()
{
    // Without a payload the panel keeps what it shows.
    const AccountInfo* info = CAccountObserverCenter::GetInstance()->PayloadOf<AccountInfo>(Kind());
    if (!info)
        return;

    // Needs both rows and a known account type; otherwise the rows stay as they are and no signal
    // goes out. The signal is the inverse of margin: type 1 shows the rows and emits false.
    if (RowOf(AccountField_CollateralValue) && RowOf(AccountField_Arrears)
        && (info->accountType == 0 || info->accountType == 1)) {
        const bool margin = info->accountType == 1;
        ShowMarginRows(margin);
        emit SigShowFinancing(!margin);
    }

    const bool hongKong = m_currency == kHongKong;
    if (!hongKong && m_currency != kUnitedStates)
        return;
    // Of the captions, only this one is rewritten to name the currency.
    if (const std::shared_ptr<Row> row = RowOf(AccountField_NetAssets))
        row->name->setText(hongKong ? QStringLiteral("净资产(港元)：") : QStringLiteral("净资产(美元)："));
    for (const CurrencyRow& figure : kRows) {
        // The member pointer picks the currency: with "US", the net assets row reads netAssetsUsd.
        if (const std::shared_ptr<Row> row = RowOf(figure.field))
            SetAccountAmount(row->value, info->*(hongKong ? figure.hkd : figure.usd));
    }
}
