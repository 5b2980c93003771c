/*
 * Lays out the Saxo account's figures in code and fills them from the payload of the kind 3
 * observer. The Row enum ties the parts together: it indexes the captions, the label arrays and
 * the assignments in UpdateUI, and its order decides the place in the grid. The constructor
 * creates all the labels, so UpdateUI can write to them without checks. It also runs on a change
 * of colour mode.
 */
#include "CSMDetailInfoWnd.h"

#include "AccountValueFormat.h"
#include "AccountPayloads.h"
#include "CAccountObserverCenter.h"
#include "CBaseAccountObserver.h"
#include "CButtonFactory.h"
#include "CGlobalSignal.h"
#include "CGlobalVar.h"
#include "CTradeExplainWnd.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kKind = 3;
// The asset fields of the Saxo account in the explanation popup.
constexpr int kAssetExplanation = 1;

} // namespace

CSMDetailInfoWnd::CSMDetailInfoWnd(QWidget* parent) : QWidget(parent)
{
    CAccountObserverCenter::GetInstance()->RegisterPanel(kKind, this);
    // Without this attribute a QWidget subclass does not paint the background its style sheet
    // gives it.
    setAttribute(Qt::WA_StyledBackground);

    auto* main = new QVBoxLayout(this);
    main->setSpacing(0);
    main->setContentsMargins(0, 20, 0, 20);
    main->setAlignment(Qt::AlignTop);

    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(4);
    m_explain = new QPushButton(this);
    m_explain->setObjectName(QStringLiteral("explain"));
    m_account = MakeNamedLabel(this, "accountName");
    top->addWidget(m_explain);
    top->addWidget(m_account);
    main->addLayout(top);
    main->addSpacing(20);

    // The captions stand in the order of the Row enum, and a change to one needs the same change
    // to the other. The leading spaces indent the two parts of the position profit under their
    // total.
    const QString captions[RowCount] = {
        QStringLiteral("净 资 产："),      QStringLiteral("股票市值："),           QStringLiteral("持仓盈亏："),
        QStringLiteral("  股票持仓盈亏："), QStringLiteral("  衍生品合约持仓盈亏："), QStringLiteral("衍生品合约盈亏："),
        QStringLiteral("可用现金："),      QStringLiteral("可用保证金："),         QStringLiteral("已用维持保证金："),
        QStringLiteral("可用维持保证金："),
    };
    // Two name/value pairs side by side: name | 60 | value | 100 | name | 60 | value. One
    // grid keeps each value on its name's line.
    auto* figures = new QGridLayout;
    figures->setContentsMargins(15, 0, 0, 0);
    figures->setHorizontalSpacing(0);
    figures->setVerticalSpacing(8);
    figures->setColumnMinimumWidth(1, 60);
    figures->setColumnMinimumWidth(3, 100);
    figures->setColumnMinimumWidth(5, 60);
    // Column 7 holds nothing and takes all the spare width, which keeps both pairs at the left.
    figures->setColumnStretch(7, 1);
    for (int row = 0; row < RowCount; ++row) {
        const bool right = row >= AvailableCash;
        const int line = right ? row - AvailableCash : row;
        const int column = right ? 4 : 0;
        m_names[row] = MakeNamedLabel(this, "name", captions[row]);
        m_values[row] = MakeNamedLabel(this, "value");
        m_values[row]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        figures->addWidget(m_names[row], line, column);
        figures->addWidget(m_values[row], line, column + 2);
    }
    main->addLayout(figures);
    main->addSpacing(50);

    m_deposit = CButtonFactory::GetInstance()->CreateButton(2, 120, 40);
    // Makes this panel the owner of the factory's button.
    m_deposit->setParent(this);
    m_deposit->setObjectName(QStringLiteral("inbtn"));
    m_deposit->setText(QStringLiteral("存入资金"));
    main->addWidget(m_deposit);
    // No taller than its rows: a tall page would otherwise spread them apart.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);

    connect(m_explain, &QPushButton::clicked, this, &CSMDetailInfoWnd::ShowExplanation);
    connect(m_deposit, &QPushButton::clicked, this,
            [] { emit CGlobalSignal::GetInstance()->Signal_ChangeTradeMenu(SubMenu_InMoney); });
    connect(CGlobalVar::GetInstance(), &CGlobalVar::changeColorMode, this, &CSMDetailInfoWnd::UpdateUI);
}

CSMDetailInfoWnd::~CSMDetailInfoWnd()
{
    // Undoes the registration of the constructor with the same kind and pointer, so the center
    // does not keep a destroyed panel.
    CAccountObserverCenter::GetInstance()->UnregisterPanel(kKind, this);
}

void CSMDetailInfoWnd::ShowExplanation()
{
    CTradeExplainWnd::OpenAssetExplainFor(this, kAssetExplanation);
}

void CSMDetailInfoWnd::UpdateUI()
{
    const CBaseAccountObserver* observer = CAccountObserverCenter::GetInstance()->GetObserver(kKind);
    // An observer that does not exist and one that has no payload yet end alike: the labels stay
    // as they are.
    const STAccountInfo* info = observer ? observer->PayloadAs<STAccountInfo>() : nullptr;
    if (!info)
        return;
    m_account->setText(AccountTypeCaption(info->accountType, info->baseCurrencyName));
    // The labels are picked by enum name, so this block does not depend on the order of the rows.
    // The net-assets row takes its figure from totalAssets.
    SetAccountAmount(m_values[NetAssets], info->totalAssets);
    SetAccountAmount(m_values[StockMarketValue], info->stockMarketValue);
    // The last argument asks for colouring by value; the position profit and its two parts pass
    // it.
    SetAccountAmount(m_values[PositionProfit], info->positionProfit, true);
    SetAccountAmount(m_values[StockProfit], info->stockProfit, true);
    SetAccountAmount(m_values[DerivativeProfit], info->derivativeProfit, true);
    SetAccountAmount(m_values[MarginProfit], info->unrealizedMarginProfit);
    SetAccountAmount(m_values[AvailableCash], info->availableCash);
    SetAccountAmount(m_values[AvailableMargin], info->availableMargin);
    SetAccountAmount(m_values[UsedMaintenanceMargin], info->usedMaintenanceMargin);
    SetAccountAmount(m_values[AvailableMaintenanceMargin], info->availableMaintenanceMargin);
}
