/*
 * Builds the trade page from five panels, each in its own area, and keeps their sizes matched. The
 * constructor resolves the panels for the account kind, places them, lays out the areas and then
 * connects the signals that later change instrument, panel or size. The order panel's height sets
 * that of the order and position areas. The window's height less what the account column needs
 * sets the number of book levels, and the book's resulting height sets its area.
 */
#include "CTradeSubWindow.h"

#include "CAccountWindow.h"
#include "CBaseTradeObserver.h"
#include "CGlobalSignal.h"
#include "CGlobalVar.h"
#include "CTradeHandicapWindow.h"
#include "CTradeOperIocMgr.h"
#include "CUserMngCenter.h"
#include "PositionWidget.h"
#include "TradeDefinitions.h"
#include "TradeOrderHost.h"
#include "TradeTodayOrder.h"

#include <QGridLayout>
#include <QVBoxLayout>

namespace {

constexpr int kLeftColumnWidth = 200;
constexpr int kLeftColumnStretch = 32;
constexpr int kStAccount = 3;
// Fewer levels than these the book never shows for want of room.
constexpr int kFewestBookLevels = 5;

} // namespace

CTradeSubWindow::CTradeSubWindow(QWidget* parent)
    : QWidget(parent)
    , m_gridLayout(new QGridLayout)
    , m_leftLayout(new QVBoxLayout)
    , m_todayOrder(new TradeTodayOrder(this))
    , m_accountWnd(new CAccountWindow(this))
    , m_handicap(CTradeHandicapWindow::GetInstance())
    , m_kind(CUserMngCenter::GetInstance()->GetUserInfoInCurrBroker().broker_type)
{
    setLayout(m_gridLayout);

    CTradeOperIocMgr* registry = CTradeOperIocMgr::GetInstance();
    m_orderPanel = registry->Resolve<QWidget>(m_kind, TradeOper_Panel);
    // The page's own stop-order record: the fast-trade window keeps another. Deleted after
    // the page's panels, which may still read it while they go.
    if (CBaseTradeObserver* made = registry->Resolve<CBaseTradeObserver>(m_kind, TradeOper_Observer))
        m_stopObserver.reset(made, [](CBaseTradeObserver* observer) { observer->deleteLater(); });
    // Null when the registry gave no observer. The host gets a plain pointer; m_stopObserver keeps
    // the ownership.
    TradeOrderHost::Shared()->SetStopObserver(m_stopObserver.get());
    m_profitLossPanel = registry->Resolve<QWidget>(m_kind, TradeOper_ProfitLoss);
    AddCustomWidget(TradeSubLayout_Order, m_orderPanel);

    m_position = new PositionWidget(this);
    m_position->setStopPlVisible(m_kind == kStAccount);
    AddCustomWidget(TradeSubLayout_Position, m_position);

    AddCustomWidget(TradeSubLayout_Handicap, m_handicap);
    AddCustomWidget(TradeSubLayout_Delegate, m_todayOrder);
    AddCustomWidget(TradeSubLayout_Account, m_accountWnd);

    reLayout();
    connect(m_accountWnd, &CAccountWindow::SigNeededWidth, this, &CTradeSubWindow::FitLeftColumn);
    // The connection only reports later changes, so the width needed now is applied by hand. The
    // height needs no such call here, because showEvent fits the book.
    FitLeftColumn(m_accountWnd->NeededWidth());
    connect(m_accountWnd, &CAccountWindow::SigNeededHeight, this, &CTradeSubWindow::FitBookToColumn);

    connect(CGlobalVar::GetInstance(), &CGlobalVar::Signal_ChangeTradeMarketEnum, this,
            &CTradeSubWindow::SltUpdateInstrumentType);
    connect(CGlobalSignal::GetInstance(), &CGlobalSignal::Signal_TradeOperationResize, this,
            &CTradeSubWindow::SltResizeTradeOrder);
    connect(CGlobalSignal::GetInstance(), &CGlobalSignal::Signal_ChangeTradeOrders, this,
            &CTradeSubWindow::SltChangeTradeOrder);

    // Comes last, so that whatever this sets off in the slots connected above finds the page
    // already laid out.
    CGlobalVar* global = CGlobalVar::GetInstance();
    global->SetCurTradeInstrument(global->GetInstrument(), false, false);
}

CTradeSubWindow::~CTradeSubWindow()
{
    // The handicap came from GetInstance, so it is given back through its own release instead of
    // being deleted here.
    CTradeHandicapWindow::ReleaseInstance();
    // The layouts stay alive until this destructor is over; if the QWidget base deletes them
    // first, Qt drops the pending deletion.
    m_gridLayout->deleteLater();
    m_leftLayout->deleteLater();
    // The panel not shown has no parent; the shown one goes with its area in any case.
    if (m_orderPanel)
        m_orderPanel->deleteLater();
    if (m_profitLossPanel)
        m_profitLossPanel->deleteLater();
}

void CTradeSubWindow::reLayout()
{
    // Values 0 to 4 are the five areas CBaseLayout is declared with in the header.
    for (int i = 0; i < 5; ++i) {
        const auto area = static_cast<ETradeSubLayout>(i);
        QWidget* container = getWidget(area);
        if (!container)
            continue;
        switch (area) {
        case TradeSubLayout_Handicap:
            container->setObjectName(QStringLiteral("TradeHandicap"));
            container->setFixedWidth(kLeftColumnWidth);
            // FitBookToColumn and FitHandicapArea read these margins back, so a change here
            // carries through to the number of levels and the area's height.
            getLayout(area)->setContentsMargins(1, 1, 1, 1);
            // The left column stacks in loop order: the handicap is above the account only while
            // its enum value is the smaller one.
            m_leftLayout->addWidget(container, kLeftColumnStretch);
            break;
        case TradeSubLayout_Account:
            container->setObjectName(QStringLiteral("TradeAccount"));
            container->setFixedWidth(kLeftColumnWidth);
            m_leftLayout->addWidget(container, kLeftColumnStretch);
            break;
        case TradeSubLayout_Order:
            container->setObjectName(QStringLiteral("TradeOrder"));
            m_gridLayout->addWidget(container, 0, 1);
            break;
        case TradeSubLayout_Position:
            container->setObjectName(QStringLiteral("TradePosition"));
            m_gridLayout->addWidget(container, 0, 2);
            break;
        case TradeSubLayout_Delegate:
            container->setObjectName(QStringLiteral("TradeDelegate"));
            // Row 1, spanning columns 1 and 2, so it lies under both the order and the position
            // area.
            m_gridLayout->addWidget(container, 1, 1, 1, 2);
            break;
        }
    }
    m_gridLayout->addLayout(m_leftLayout, 0, 0, 2, 1);
    m_leftLayout->setContentsMargins(0, 0, 0, 0);
    m_leftLayout->setSpacing(0);
    m_gridLayout->setContentsMargins(0, 0, 0, 0);
    m_gridLayout->setSpacing(0);
    // A larger window gives the positions the width and today's orders the height.
    m_gridLayout->setColumnStretch(2, 1);
    m_gridLayout->setRowStretch(1, 1);
}

void CTradeSubWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Done at each show and not in the constructor, because the panel's size hint counts only once
    // its style is applied.
    FitOrderArea();
    FitBookToColumn();
}

void CTradeSubWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Only the book depends on the window's height; the order area follows its panel, so it is
    // left alone here.
    FitBookToColumn();
}

void CTradeSubWindow::FitOrderArea()
{
    if (QWidget* panel = GetCustomWidget(TradeSubLayout_Order))
        panel->setFixedSize(panel->sizeHint());
    // Has to follow setFixedSize, since it copies the height the panel has at that moment.
    SltResizeTradeOrder();
}

// Starts from the full depth and drops one level at a time until the book fits or five levels are
// left. With a depth of 10, a window 900 high, an account need of 400 and margins of 1 and 1, the
// room is 498; if 8 levels take 500 and 7 take 470, the limit becomes 7. A book of five levels or
// fewer skips the loop and gets no limit.
void CTradeSubWindow::FitBookToColumn()
{
    QLayout* area = getLayout(TradeSubLayout_Handicap);
    // The QPointer turns null by itself if the shared handicap is destroyed before this page.
    if (!m_handicap || !area)
        return;
    const int full = m_handicap->FullDepth();
    int levels = full;
    const QMargins margins = area->contentsMargins();
    const int room = height() - m_accountWnd->NeededHeight() - margins.top() - margins.bottom();
    while (levels > kFewestBookLevels && m_handicap->HeightForLevels(levels) > room)
        --levels;
    // 0: the whole book, whatever its type is next.
    m_handicap->SetLevelLimit(levels >= full ? 0 : levels);
    // Follows the new limit, because the area is sized from the handicap's height.
    FitHandicapArea();
}

// Gives both areas of the left column one width: a need of 180 stays at 200, a need of 230 gives
// 230. It starts from the constant each time, so the column can also become narrower again.
void CTradeSubWindow::FitLeftColumn(int accountWidth)
{
    // Wider than it starts only where an account figure would be cut otherwise.
    const int width = qMax(kLeftColumnWidth, accountWidth);
    for (const ETradeSubLayout area : {TradeSubLayout_Handicap, TradeSubLayout_Account})
        if (QWidget* container = getWidget(area))
            container->setFixedWidth(width);
}

void CTradeSubWindow::SltChangeTradeOrder(ETradeOrders type)
{
    // A null panel leaves the area showing what it had.
    QWidget* panel = OrderAreaPanel(type, m_orderPanel, m_profitLossPanel);
    if (!panel)
        return;
    AddCustomWidget(TradeSubLayout_Order, panel);
    ResizeTradeOperation(panel);
}

void CTradeSubWindow::SltResizeTradeOrder()
{
    QWidget* panel = GetCustomWidget(TradeSubLayout_Order);
    if (!panel)
        return;
    const int height = panel->height();
    for (const ETradeSubLayout area : {TradeSubLayout_Order, TradeSubLayout_Position})
        if (QWidget* container = getWidget(area))
            container->setFixedHeight(height);
}

void CTradeSubWindow::SltUpdateInstrumentType(EInstrumentType type)
{
    if (!m_handicap)
        return;
    m_handicap->SetInstrumentType(type);
    // The book's depth may differ by type, so the level limit and the area's height are worked out
    // again.
    FitBookToColumn();
}

void CTradeSubWindow::FitHandicapArea()
{
    // The area's own margin comes on top, or the panel's last row would be cut.
    if (QWidget* container = getWidget(TradeSubLayout_Handicap)) {
        const QMargins margins = getLayout(TradeSubLayout_Handicap)->contentsMargins();
        // A book 300 high with margins of 1 and 1 gets an area of 302.
        container->setFixedHeight(m_handicap->height() + margins.top() + margins.bottom());
    }
}
