#include "CTradeMainWindow.h"

#include "CGlobalVar.h"
#include "CMessageBox.h"
#include "CTradeHttpDelegate.h"
#include "CTradeIocMgr.h"
#include "CTradeNavigationWindow.h"
#include "CTradeStep.h"
#include "CTradeTitleWindow.h"
#include "CUserMngCenter.h"
#include "NoticeSupport.h"
#include "TradeMenu.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QIcon>
#include <QMouseEvent>
#include <QShowEvent>
#include <QTimer>

namespace {

constexpr int kTitleHeight = 30;
constexpr int kNaviWidth = 145;
constexpr int kCheckMarketDelayMs = 1000;

int CurrentAccountKind()
{
    return CUserMngCenter::GetInstance()->GetUserInfoInCurrBroker().broker_type;
}

// Concept sectors have quotes but cannot be traded.
bool IsSectorMarket(const QString& exchange)
{
    return exchange == QLatin1String("USSECTOR") || exchange == QLatin1String("HKSECTOR");
}

} // namespace

CTradeMainWindow::CTradeMainWindow(QWidget* parent)
    : CBaseMainWidget(parent, QRect(0, 0, 0, kTitleHeight), 1)
{
    m_gridLayout = new QGridLayout;
    m_titleWnd = new CTradeTitleWindow;
    m_naviWnd = new CTradeNavigationWindow;
    m_placeholder = new QWidget(this);
    m_placeholder->setObjectName(QStringLiteral("TradePagePlaceholder"));
    m_placeholder->hide();

    setAttribute(Qt::WA_DeleteOnClose);
    setWindowIcon(QIcon(QStringLiteral(":/skin/logo.png")));
    setWindowTitle(QStringLiteral("Kest港美股 %1 交易").arg(QChar(0x2022)));
    resize(CurrentAccountKind() == 3 ? 1320 : 1280, 800);

    reLayout();
    m_gridLayout->setContentsMargins(2, 2, 2, 2);
    m_gridLayout->setSpacing(0);
    setLayout(m_gridLayout);

    AddCustomWidget(TradeMainLayout_Title, m_titleWnd);
    connect(m_titleWnd, &CTitleWnd::SigMinimized, this, &QWidget::showMinimized);
    connect(m_titleWnd, &CTitleWnd::SigMaximized, this, &CTradeMainWindow::SltMainWndMaximized);
    connect(m_titleWnd, &CTitleWnd::SigClose, this, &QWidget::close);

    AddCustomWidget(TradeMainLayout_Navi, m_naviWnd);
    connect(m_naviWnd, &CTradeNavigationWindow::SigShowSubWidget, this, &CTradeMainWindow::SltShowSubWidget);

    initWidgets();
    QWidget* first = GetSubWidget(SubMenu_Trade);
    AddCustomWidget(TradeMainLayout_Center, first ? first : m_placeholder);

    setObjectName(QStringLiteral("trade_main_window"));

    connect(CTradeHttpDelegate::GetInstance(), &CTradeHttpDelegate::TokenInvalid, this,
            &CTradeMainWindow::SltTokenInvalid);
    connect(this, &CTradeMainWindow::SigWebRefresh, m_naviWnd, qOverload<>(&QWidget::update));

    QTimer::singleShot(kCheckMarketDelayMs, this, &CTradeMainWindow::checkMarket);
}

CTradeMainWindow::~CTradeMainWindow()
{
    // Pages never shown have no parent; those in the page area go with it in any case.
    for (const QPointer<QWidget>& page : qAsConst(m_pages))
        delete page.data();
}

QWidget* CTradeMainWindow::GetSubWidget(ESubMenu page) const
{
    return m_pages.value(page);
}

void CTradeMainWindow::initWidgets()
{
    const int kind = CurrentAccountKind();
    CTradeIocMgr* registry = CTradeIocMgr::GetInstance();
    for (const auto& [group, pages] : TradeMenuOf(kind)) {
        Q_UNUSED(group)
        for (const ESubMenu page : pages)
            m_pages.insert(page, registry->Resolve<QWidget>(kind, page));
    }
}

void CTradeMainWindow::reLayout()
{
    if (QWidget* title = getWidget(TradeMainLayout_Title)) {
        title->setObjectName(QStringLiteral("TradeTitleTop"));
        title->setFixedHeight(kTitleHeight);
        m_gridLayout->addWidget(title, 0, 0, 1, 2);
    }
    if (QWidget* navi = getWidget(TradeMainLayout_Navi)) {
        navi->setObjectName(QStringLiteral("TradeNaviLeft"));
        navi->setFixedWidth(kNaviWidth);
        m_gridLayout->addWidget(navi, 1, 0);
    }
    if (QWidget* center = getWidget(TradeMainLayout_Center)) {
        center->setObjectName(QStringLiteral("TradeCenter"));
        m_gridLayout->addWidget(center, 1, 1);
    }
}

void CTradeMainWindow::SltMainWndMaximized()
{
    m_titleWnd->SwitchExpandOrNarrow(IsMaximized());
    OnShowMaximized();
}

void CTradeMainWindow::SltShowSubWidget(ESubMenu page)
{
    // An entry without a page shows the placeholder, never the page of the entry before.
    QWidget* widget = GetSubWidget(page);
    AddCustomWidget(TradeMainLayout_Center, widget ? widget : m_placeholder);
    m_shownPage = page;
    m_stepSet = true;
    CTradeStep::GetInstance()->SetCurStep(page);
}

void CTradeMainWindow::SltTokenInvalid(std::string message)
{
    Q_UNUSED(message)
    close();
}

void CTradeMainWindow::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (IsInDragArea(event->pos()) && GetResizeRegion() == ResizeRegion_None)
        m_titleWnd->SwitchExpandOrNarrow(IsMaximized());
    CBaseMainWidget::mouseDoubleClickEvent(event);
}

void CTradeMainWindow::showEvent(QShowEvent* event)
{
    CBaseMainWidget::showEvent(event);
    // The step outlives windows: the one closed last may have left another page's. Shown,
    // this window's page becomes the step, and the refresh has it fetch its data.
    if (!m_stepSet && !event->spontaneous()) {
        m_stepSet = true;
        CTradeStep::GetInstance()->SetCurStep(m_shownPage);
    }
}

void CTradeMainWindow::closeEvent(QCloseEvent* event)
{
    release();
    CBaseMainWidget::closeEvent(event);
}

void CTradeMainWindow::release()
{
    // The page this window made the step goes now; whatever refreshes later (a fast-trade
    // order) must reach the trade page's listeners, not a page that is gone. No refresh here:
    // the closing pages would ask again, with a token that may just have been refused.
    CTradeStep* step = CTradeStep::GetInstance();
    if (m_stepSet && step->GetCurStep() == m_shownPage)
        step->ResetCurStep();
    m_gridLayout->deleteLater();
    m_titleWnd->deleteLater();
    m_naviWnd->deleteLater();
    for (const QPointer<QWidget>& page : qAsConst(m_pages)) {
        if (page)
            page->deleteLater();
    }
}

void CTradeMainWindow::checkMarket()
{
    if (IsSectorMarket(CGlobalVar::GetInstance()->GetInstrument().exchange))
        showWaringWnd(QStringLiteral("概念股票不支持交易，请选择可交易股票。"));
}

void CTradeMainWindow::showWaringWnd(const QString& text)
{
    // A popup of this window, so that closing the window takes it along.
    auto* box = new CMessageBox(text, QStringLiteral("提示"), 0, this);
    box->setWindowIcon(QIcon(QStringLiteral(":/skin/logo.png")));
    box->setWindowTitle(QStringLiteral("提示"));
    KestNotice::ShowModal(box);
}
