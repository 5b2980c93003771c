/*
 * Stacks the account panels in a scroll area and works out the size they need. Construction puts
 * the area containers into the scroll column first, fills them with panels and starts watching the
 * scroll content last. Later changes, whether a resize, a layout request from the content or the
 * financing prompt, end in AdjustContentSize, which resizes the content and signals a needed width
 * or height only when it differs from the last one.
 */
#include "CAccountWindow.h"

#include "CAccountBaseWnd.h"
#include "CAccountDetailWnd.h"
#include "CAccountIocMgr.h"
#include "CAccountObserverCenter.h"
#include "CBaseAccountObserver.h"
#include "CBaseDetailWnd.h"
#include "CScrollArea.h"
#include "CToolTipCenter.h"
#include "CTradeExplainWnd.h"
#include "CUserMngCenter.h"
#include "TradeFinancing.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

#include <typeinfo>

namespace {

constexpr int kTradeWindowId = 1;
constexpr int kAdjustDelayMs = 100;

// A missing panel counts as 0. So does a widget without a layout, whose size hint is -1 and would
// otherwise shorten the sum.
int HeightOf(const QWidget* widget)
{
    return widget ? qMax(0, widget->sizeHint().height()) : 0;
}

} // namespace

CAccountWindow::CAccountWindow(QWidget* parent)
    : QWidget(parent)
    , m_mainLayout(new QHBoxLayout)
    , m_scrollArea(new CScrollArea(this, QBoxLayout::TopToBottom))
    , m_title(new QWidget(this))
    , m_baseWnd(new CAccountBaseWnd)
    , m_financing(new TradeFinancing)
    , m_kind(CUserMngCenter::GetInstance()->GetUserInfoInCurrBroker().broker_type)
{
    initTitle();
    // The containers must be in the scroll column before panels are added to them. Called from a
    // constructor, this runs this class's own reLayout even if a subclass overrides it.
    reLayout();

    m_scrollArea->SetAligment(Qt::AlignTop);
    m_scrollArea->setMouseTracking(true);
    m_mainLayout->setContentsMargins(0, 1, 1, 0);
    m_mainLayout->setSpacing(0);
    m_mainLayout->addWidget(m_scrollArea);
    setLayout(m_mainLayout);

    AddCustomWidget(AccountLayout_Title, m_title);
    AddCustomWidget(AccountLayout_Base, m_baseWnd);
    AddCustomWidget(AccountLayout_Financing, m_financing);
    // Hidden before the first measurement, so the prompt adds no height until
    // SltShowFinancing(true).
    HideWidget(AccountLayout_Financing);
    m_baseWnd->RefreshUI();

    CAccountIocMgr* registry = CAccountIocMgr::GetInstance();
    // The panels show the figures of the kind's current account observer. The trade page
    // may come before any other window made one (the fast-trade window does): it then
    // makes its own, before the panels, which connect to the observer there is.
    if (!CAccountObserverCenter::GetInstance()->GetObserver(m_kind))
        m_observer = registry->ResolveObserver(m_kind);
    m_safeGrade = registry->ResolveWidget(m_kind, AccountIoc_SafeGradeWnd);
    AddCustomWidget(AccountLayout_SafeGrade, m_safeGrade);
    m_detail = registry->ResolveDetailWnd(m_kind, AccountIoc_DetailWnd);
    AddCustomWidget(AccountLayout_Detail, m_detail);
    // Only the standard and global panel, matched by its exact class, tells whether the
    // account may still open financing.
    if (m_detail && typeid(*m_detail) == typeid(CAccountDetailWnd))
        connect(static_cast<CAccountDetailWnd*>(m_detail), &CAccountDetailWnd::SigShowFinancing, this,
                &CAccountWindow::SltShowFinancing);

    // The needed sizes start at 0, so this pass can already emit, but nobody can be connected
    // during construction. An owner has to read NeededWidth and NeededHeight once after building
    // the window.
    AdjustContentSize();
    m_scrollArea->widget()->installEventFilter(this);
    // Asked last, when the panels that show the figures exist.
    if (m_observer)
        m_observer->RequestData();
}

CAccountWindow::~CAccountWindow()
{
    if (m_observer)
        m_observer->deleteLater();
    // Panels not yet placed have no parent; placed ones go with their area in any case.
    m_mainLayout->deleteLater();
    // deleteLater only posts the deletion; if the area deletes a placed panel first, Qt drops the
    // pending request.
    m_baseWnd->deleteLater();
    if (m_safeGrade)
        m_safeGrade->deleteLater();
    if (m_detail)
        m_detail->deleteLater();
    m_financing->deleteLater();
}

void CAccountWindow::initTitle()
{
    auto* row = new QHBoxLayout(m_title);
    row->setContentsMargins(15, 0, 15, 0);
    row->setSpacing(5);
    row->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    auto* caption = new QLabel(QStringLiteral("账户信息"), m_title);
    caption->setObjectName(QStringLiteral("titleLbe"));
    m_helpButton = new QPushButton(m_title);
    m_helpButton->setObjectName(QStringLiteral("AccountHelpBtn"));
    m_helpButton->setCursor(Qt::PointingHandCursor);
    m_helpButton->setToolTip(QStringLiteral("查看资产相关解释"));
    CToolTipCenter::GetInstance()->RegisterWidget(kTradeWindowId, m_helpButton);
    row->addWidget(caption);
    row->addWidget(m_helpButton);

    connect(m_helpButton, &QPushButton::clicked, this, &CAccountWindow::openAssetExplain);
}

void CAccountWindow::reLayout()
{
    // Areas are handed to the scroll column in enum order, so the values of EAccountLayout decide
    // the stacking. The bound has to match the 5 in the CBaseLayout argument.
    for (int i = 0; i < 5; ++i) {
        const auto area = static_cast<EAccountLayout>(i);
        QWidget* container = getWidget(area);
        if (!container)
            continue;
        if (area == AccountLayout_Title)
            container->setObjectName(QStringLiteral("AccountTitle"));
        else if (area == AccountLayout_Financing)
            container->setObjectName(QStringLiteral("AccountFinancing"));
        m_scrollArea->AddWidget(container);
    }
    // Measures again after the delay. With this window as context, the call is dropped if the
    // window is gone by then.
    QTimer::singleShot(kAdjustDelayMs, this, &CAccountWindow::AdjustContentSize);
}

void CAccountWindow::AdjustContentSize()
{
    int height = HeightOf(m_baseWnd) + HeightOf(m_detail) + HeightOf(m_title) + HeightOf(m_safeGrade);
    const QWidget* financingArea = getWidget(AccountLayout_Financing);
    // isHidden tells whether the area itself was hidden, not whether it is on screen, so the
    // prompt is counted correctly even while the whole page is not shown.
    if (!financingArea || !financingArea->isHidden())
        height += HeightOf(m_financing);
    // A figure is never squeezed: the column asks for the width of its widest row.
    const QMargins margins = m_mainLayout->contentsMargins();
    // The bar takes width only when the content is taller than the area. With rows 300 wide, a
    // 12-pixel bar and side margins of 0 and 1, content 700 high needs 313 in an area 500 high,
    // but 301 in one 800 high.
    const int bar = m_scrollArea->height() < height ? m_scrollArea->verticalScrollBar()->sizeHint().width() : 0;
    const int needed = m_scrollArea->widget()->minimumSizeHint().width() + bar + margins.left() + margins.right();
    m_scrollArea->Resize(qMax(width(), needed), height);
    // The new value is stored before the signal goes out. A receiver that resizes this window
    // comes back here through resizeEvent, and an unchanged width then ends the round instead of
    // emitting again.
    if (needed != m_neededWidth) {
        m_neededWidth = needed;
        emit SigNeededWidth(needed);
    }
    const int neededHeight = height + margins.top() + margins.bottom();
    if (neededHeight != m_neededHeight) {
        m_neededHeight = neededHeight;
        emit SigNeededHeight(neededHeight);
    }
}

bool CAccountWindow::eventFilter(QObject* watched, QEvent* event)
{
    // A panel's new texts may need another width or height.
    if (watched == m_scrollArea->widget() && event->type() == QEvent::LayoutRequest)
        AdjustContentSize();
    // The event is only observed and still reaches the content, which has to lay itself out.
    return QWidget::eventFilter(watched, event);
}

void CAccountWindow::SltShowFinancing(bool show)
{
    if (show)
        ShowWidget(AccountLayout_Financing);
    else
        HideWidget(AccountLayout_Financing);
    // Must follow the change of visibility, because the height sum reads the area's hidden flag.
    AdjustContentSize();
}

void CAccountWindow::resizeEvent(QResizeEvent* event)
{
    Q_UNUSED(event)
    AdjustContentSize();
}

void CAccountWindow::openAssetExplain()
{
    CTradeExplainWnd::OpenAssetExplain(this);
}
