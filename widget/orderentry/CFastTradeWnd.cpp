#include "CFastTradeWnd.h"

#include "CBaseTradeObserver.h"
#include "CFastAccountInfo.h"
#include "CFastPositionWidget.h"
#include "CFastTradeTabBar.h"
#include "CGlobalSignal.h"
#include "CGlobalVar.h"
#include "CTradeOperIocMgr.h"
#include "CUserMngCenter.h"
#include "CurrentTradeInstrument.h"
#include "FastTodayEntrustWidget.h"
#include "TradeDefinitions.h"
#include "TradeOperationBase.h"
#include "TradeOrderHost.h"
#include "TradeProfitLossWgt.h"

#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QPropertyAnimation>

namespace {

constexpr int kStAccount = 3;
// Not quite 1: a full opacity would let the effect drop out of the painting.
constexpr qreal kOpaque = 0.999999;

} // namespace

CFastTradeWnd::CFastTradeWnd(QWidget* parent)
    : QWidget(parent)
    , m_gridLayout(new QGridLayout)
    , m_kind(CUserMngCenter::GetInstance()->GetUserInfoInCurrBroker().broker_type)
    , m_host(new TradeOrderHost(this))
    , m_tabBar(new CFastTradeTabBar)
    , m_accountInfo(new CFastAccountInfo)
    , m_todayEntrust(new FastTodayEntrustWidget)
    , m_positions(new CFastPositionWidget)
    , m_animation(new QPropertyAnimation(this))
    , m_opacity(new QGraphicsOpacityEffect(this))
{
    setObjectName(QStringLiteral("FastTradeWnd"));
    reLayout();

    // The observer first: the stop-profit/stop-loss panel looks for it when built. The
    // window's own: a row of its list fills its stop order, never the trade page's. Deleted
    // after the window's panels, which may still read it while they go.
    CTradeOperIocMgr* registry = CTradeOperIocMgr::GetInstance();
    if (CBaseTradeObserver* made = registry->Resolve<CBaseTradeObserver>(m_kind, TradeOper_Observer))
        m_observer.reset(made, [](CBaseTradeObserver* observer) { observer->deleteLater(); });
    m_host->SetStopObserver(m_observer.get());
    {
        const TradeOrderHost::BuildScope building(m_host);
        m_orderPanel = registry->Resolve<QWidget>(m_kind, TradeOper_Panel);
        m_profitLossPanel = registry->Resolve<QWidget>(m_kind, TradeOper_ProfitLoss);
    }
    // The page's instrument from the start, not the one the trade window trades.
    m_host->SetInstrument(CGlobalVar::GetInstance()->GetInstrument());
    if (auto* order = qobject_cast<TradeOperationBase*>(m_orderPanel))
        order->FollowHost(m_host);
    if (auto* stop = qobject_cast<TradeProfitLossWgt*>(m_profitLossPanel))
        stop->FollowHost(m_host);
    m_positions->SetHost(m_host);

    AddCustomWidget(FastTradeLayout_TradeOrder, m_orderPanel);
    AddCustomWidget(FastTradeLayout_SwitchTab, m_tabBar);
    AddCustomWidget(FastTradeLayout_MultiFunc, m_accountInfo);
    connect(m_tabBar, &CBaseTabBar::SwitchTab, this, &CFastTradeWnd::SltSwitchTab);
    m_positions->setStopPlVisible(m_kind == kStAccount);

    CGlobalSignal* hub = CGlobalSignal::GetInstance();
    connect(hub, &CGlobalSignal::Signal_TradeOperationResize, this, &CFastTradeWnd::SltResizeTradeOrder);
    connect(m_host, &TradeOrderHost::sigOrders, this, &CFastTradeWnd::SltChangeTradeOrder);
    connect(CGlobalVar::GetInstance(), &CGlobalVar::Singnal_ChangeInstrument, this, &CFastTradeWnd::onChangeInstrument);
    initAnimation();
    connect(hub, &CGlobalSignal::Signal_ListTotal, this, &CFastTradeWnd::onListTotal);
    connect(hub, &CGlobalSignal::Signal_FastTradeOrderAdd, this, &CFastTradeWnd::onFastTradeOrderAdd);
    connect(hub, &CGlobalSignal::Signal_ReqTradeInfo, this, &CFastTradeWnd::onReqTradeInfo);
}

CFastTradeWnd::~CFastTradeWnd()
{
    // Those not shown have no parent; the shown ones go with their area in any case.
    m_gridLayout->deleteLater();
    if (m_orderPanel)
        m_orderPanel->deleteLater();
    if (m_profitLossPanel)
        m_profitLossPanel->deleteLater();
    m_accountInfo->deleteLater();
    m_todayEntrust->deleteLater();
    m_positions->deleteLater();
}

void CFastTradeWnd::reLayout()
{
    struct Cell
    {
        EFastTradeLayout area;
        const char* name;
        int row;
        int rowSpan;
        int column;
        Qt::Alignment alignment;
    };
    static const Cell cells[] = {
        {FastTradeLayout_TradeOrder, "TradeOrder", 0, 2, 0, {}},
        {FastTradeLayout_SwitchTab, "SwitchTab", 0, 1, 1, Qt::AlignTop},
        {FastTradeLayout_MultiFunc, "MultiFunc", 1, 1, 1, Qt::AlignTop},
    };
    for (const Cell& cell : cells) {
        QWidget* container = getWidget(cell.area);
        if (!container)
            continue;
        container->setObjectName(QLatin1String(cell.name));
        m_gridLayout->addWidget(container, cell.row, cell.column, cell.rowSpan, 1, cell.alignment);
    }
    m_gridLayout->setContentsMargins(0, 0, 0, 0);
    m_gridLayout->setSpacing(0);
    setLayout(m_gridLayout);
}

void CFastTradeWnd::initAnimation()
{
    m_opacity->setOpacity(kOpaque);
    setGraphicsEffect(m_opacity);
    m_animation->setTargetObject(m_opacity);
    m_animation->setPropertyName("opacity");
    m_animation->setDuration(kBlinkMs);
    m_animation->setKeyValueAt(0, kOpaque);
    m_animation->setKeyValueAt(0.5, 0.0);
    m_animation->setKeyValueAt(1, kOpaque);
}

void CFastTradeWnd::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Whenever the stock page or this tab shows, the panel trades the page's instrument: its
    // own search or list may have chosen another one meanwhile.
    const instrument_key shown = CGlobalVar::GetInstance()->GetInstrument();
    if (!shown.code.isEmpty() && !IsSameTradeInstrument(shown, m_host->Instrument()))
        onChangeInstrument(shown);
    // The host tells the stock page the height of the tab it shows.
    if (QWidget* panel = GetCustomWidget(FastTradeLayout_TradeOrder))
        panel->setFixedSize(panel->sizeHint());
    FitToOrderPanel();
}

void CFastTradeWnd::SltChangeTradeOrder(ETradeOrders type)
{
    QWidget* panel = OrderAreaPanel(type, m_orderPanel, m_profitLossPanel);
    if (!panel)
        return;
    AddCustomWidget(FastTradeLayout_TradeOrder, panel);
    ResizeTradeOperation(panel);
}

void CFastTradeWnd::SltResizeTradeOrder()
{
    if (!FitToOrderPanel())
        return;
    // Any order panel's resize comes here, also the trade page's: the stock page follows
    // only while this window is its shown tab, or another tab would take this height.
    if (!isHidden())
        emit CGlobalSignal::GetInstance()->Signal_ResizeFastTrade(height() + kTitleHeight);
}

bool CFastTradeWnd::FitToOrderPanel()
{
    QWidget* panel = GetCustomWidget(FastTradeLayout_TradeOrder);
    if (!panel)
        return false;
    const int height = panel->height();
    if (QWidget* area = getWidget(FastTradeLayout_TradeOrder))
        area->setFixedSize(panel->size());
    // What the layout gives the tab bar, also before it ran.
    const int tabHeight = qBound(m_tabBar->minimumHeight(), m_tabBar->sizeHint().height(), m_tabBar->maximumHeight());
    if (QWidget* area = getWidget(FastTradeLayout_MultiFunc))
        area->setFixedHeight(qMax(0, height - tabHeight));
    setFixedHeight(height);
    return true;
}

void CFastTradeWnd::SltSwitchTab(int id)
{
    switch (id) {
    case FastTradeTab_AccountInfo: AddCustomWidget(FastTradeLayout_MultiFunc, m_accountInfo); break;
    case FastTradeTab_Position: AddCustomWidget(FastTradeLayout_MultiFunc, m_positions); break;
    case FastTradeTab_TodayEntrust:
        AddCustomWidget(FastTradeLayout_MultiFunc, m_todayEntrust);
        m_todayEntrust->reqTodayAll();
        break;
    default: break;
    }
}

void CFastTradeWnd::onChangeInstrument(const instrument_key& key)
{
    m_host->SetInstrument(key);
    m_host->ShowOrders(TradeOrders_Panel);
}

void CFastTradeWnd::onListTotal(EFastTradeSwitchTab tab, int count)
{
    m_tabBar->SetCount(tab, count);
}

void CFastTradeWnd::onFastTradeOrderAdd()
{
    if (m_animation->state() == QAbstractAnimation::Stopped)
        m_animation->start();
}

void CFastTradeWnd::onReqTradeInfo()
{
    m_todayEntrust->reqTodayAll();
}
