/*
 * Fills a detail form with the IB account's figures. The constructor places the rows, puts two
 * buttons among them and connects the signals; UpdateUI then copies the payload from the observer
 * center into the labels, and runs again on each change of colour mode. The two sides share
 * m_grade: UpdateUI writes it and the tip reads it, so the tip shows the grade of the last refresh
 * that found a payload.
 */
#include "CIBDetailWnd.h"

#include "AccountPayloads.h"
#include "AccountTables.h"
#include "AccountValueFormat.h"
#include "CAccountObserverCenter.h"
#include "CGlobalSignal.h"
#include "CGlobalVar.h"
#include "CIBAccountObserver.h"
#include "CSafeGradeTipDialog.h"
#include "CToolTipCenter.h"
#include "TradeDefinitions.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {

constexpr int kTradeMainWindow = 1;

} // namespace

const IBAmountRows& IBAccountAmountRows()
{
    // The last value of a row is the colour flag that UpdateUI passes to SetAccountAmount; only
    // the position profit sets it.
    static const IBAmountRows rows{{
        {AccountField_NetAssets, &IBAccountInfo::netAssets, false},
        {AccountField_LongMarketValue, &IBAccountInfo::longMarketValue, false},
        {AccountField_ShortMarketValue, &IBAccountInfo::shortMarketValue, false},
        {AccountField_Cash, &IBAccountInfo::cash, false},
        {AccountField_BuyingPower, &IBAccountInfo::buyingPower, false},
        {AccountField_PositionProfit, &IBAccountInfo::positionProfit, true},
    }};
    return rows;
}

CIBDetailWnd::CIBDetailWnd(QWidget* parent)
    : CBaseDetailWnd(parent),
      m_safeBtn(new QPushButton(this)),
      m_arrearBtn(new QPushButton(this))
{
    m_ui.setupUi(this);
    m_ui.line->setObjectName(QStringLiteral("horLine"));
    m_safeBtn->setObjectName(QStringLiteral("AccountSafeBtn"));
    m_safeBtn->setCursor(Qt::PointingHandCursor);
    m_arrearBtn->setObjectName(QStringLiteral("arrearBtn"));
    m_arrearBtn->setCursor(Qt::PointingHandCursor);
    m_arrearBtn->hide();
    // The callback returns true for the two fields whose value cell it fills itself, and false for
    // the rest. The arrears row keeps its value label and gains a button beside it, while the risk
    // row gets the button alone.
    PlaceRows(m_ui.verLayoutName, m_ui.verLayoutValue, [this](int field, const Row& row) {
        if (field == AccountField_RiskGrade) {
            m_ui.verLayoutValue->addWidget(m_safeBtn);
            return true;
        }
        if (field == AccountField_HasArrears) {
            auto* arrearBox = new QHBoxLayout;
            arrearBox->setContentsMargins(0, 0, 0, 0);
            arrearBox->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            arrearBox->addWidget(row.value);
            arrearBox->addWidget(m_arrearBtn);
            m_ui.verLayoutValue->addLayout(arrearBox);
            return true;
        }
        return false;
    });
    // The button took this label's place in the layout, so the label is hidden instead of floating
    // over the form.
    if (const std::shared_ptr<Row> risk = RowOf(AccountField_RiskGrade))
        risk->value->hide();
    CToolTipCenter::GetInstance()->RegisterWidget(kTradeMainWindow, m_safeBtn);

    // Only the observer of this moment: a later one never opens the tip by itself.
    if (auto* observer = qobject_cast<CIBAccountObserver*>(CAccountObserverCenter::GetInstance()->GetObserver(Kind()))) {
        // m_grade is 0 until a refresh has found a payload, so a signal that comes earlier opens
        // nothing, just as one for grade 0 does.
        connect(observer, &CIBAccountObserver::SigSafeGradeTip, this, [this] {
            if (m_grade != 0)
                ShowSafeGradeTip();
        });
    }
    connect(m_safeBtn, &QPushButton::clicked, this, &CIBDetailWnd::ShowSafeGradeTip);
    connect(m_arrearBtn, &QPushButton::clicked, this,
            [] { emit CGlobalSignal::GetInstance()->Signal_ChangeTradeMenu(SubMenu_AccountInfo); });
    connect(CGlobalVar::GetInstance(), &CGlobalVar::changeColorMode, this, &CIBDetailWnd::UpdateUI);
}

CIBDetailWnd::~CIBDetailWnd() = default;

void CIBDetailWnd::ShowSafeGradeTip()
{
    CSafeGradeTipDialog::Open(m_grade, this);
}

void CIBDetailWnd::UpdateUI()
{
    const IBAccountInfo* info = CAccountObserverCenter::GetInstance()->PayloadOf<IBAccountInfo>(Kind());
    if (!info)
        return;
    // Stored before the row is looked up, so the tip has its grade even when the form has no risk
    // row.
    m_grade = info->riskGrade;
    if (RowOf(AccountField_RiskGrade)) {
        SetGradeButtonText(m_safeBtn, GetMapValue(SafeGradeNames, m_grade));
        m_safeBtn->setToolTip(GetMapValue(IBSafeGradeTips, m_grade));
        SetStyleProperty(m_safeBtn, "_safe_grade", QString::number(m_grade));
    }
    if (const std::shared_ptr<Row> row = RowOf(AccountField_NetAssets))
        row->name->setText(QStringLiteral("净资产(%1)：").arg(info->baseCurrencyName));
    // Each table row names a field and the payload member behind it: the AccountField_Cash row
    // reads info->cash. A field without a row in the form is skipped.
    for (const auto& figure : IBAccountAmountRows()) {
        if (const std::shared_ptr<Row> row = RowOf(figure.field))
            SetAccountAmount(row->value, info->*figure.amount, figure.coloured);
    }
    if (const std::shared_ptr<Row> row = RowOf(AccountField_HasArrears)) {
        row->value->setText(info->hasArrears ? QStringLiteral("有") : QStringLiteral("无"));
        m_arrearBtn->setVisible(info->hasArrears);
    }
}
