/*
 * Stacks the parts of the account tab in a scroll area and keeps the content's size in step with
 * it. The constructor resolves the observer, builds and places the panels, and only then asks for
 * data. Layout requests from the content and resizes of the area or the tab all end in
 * SizeContent.
 */
#include "CFastAccountInfo.h"

#include "CAccountIocMgr.h"
#include "CBaseAccountObserver.h"
#include "CBaseDetailWnd.h"
#include "CBottomWnd.h"
#include "CFastAccountBaseWnd.h"
#include "CGlobalSignal.h"
#include "CScrollArea.h"
#include "CUserMngCenter.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QScrollBar>

#include <algorithm>

namespace {

constexpr int kBottomMaxWidth = 350;

} // namespace

CFastAccountInfo::CFastAccountInfo(QWidget* parent)
    : QWidget(parent)
    , m_mainLayout(new QHBoxLayout)
    , m_scroll(new CScrollArea(this, QBoxLayout::TopToBottom))
    , m_bottomWnd(new CBottomWnd)
    , m_kind(CUserMngCenter::GetInstance()->GetUserInfoInCurrBroker().broker_type)
{
    m_mainLayout->setContentsMargins(0, 0, 0, 0);
    m_mainLayout->setSpacing(0);
    setLayout(m_mainLayout);
    // Although reLayout is virtual, a call from the constructor runs this class's version. It
    // needs m_scroll, which the initialiser list has already made.
    reLayout();

    m_scroll->SetAligment(Qt::AlignTop);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setMouseTracking(true);
    m_mainLayout->addWidget(m_scroll);

    // Resolved before the strip is made, because the strip's constructor already asks
    // CAccountObserverCenter for the observer of this kind.
    m_observer = CAccountIocMgr::GetInstance()->ResolveObserver(m_kind);
    m_baseWnd = new CFastAccountBaseWnd;
    AddCustomWidget(FastAccountLayout_Base, m_baseWnd);
    m_detailWnd = CAccountIocMgr::GetInstance()->ResolveDetailWnd(m_kind, AccountIoc_FastDetailWnd);
    // An account kind without a figure panel gives null here; the fee note then keeps its initial
    // currency.
    if (m_detailWnd) {
        AddCustomWidget(FastAccountLayout_Detail, m_detailWnd);
        connect(m_detailWnd, &CBaseDetailWnd::SigBaseCcy, m_bottomWnd, &CBottomWnd::setCurrency);
    }
    m_bottomWnd->setMaximumWidth(kBottomMaxWidth);
    AddCustomWidget(FastAccountLayout_Bottom, m_bottomWnd);
    // Comes after the connection above, so a currency announced with the first data already
    // reaches the fee note.
    RequestData();

    SizeContent();
    m_scroll->widget()->installEventFilter(this);
    m_scroll->installEventFilter(this);
    connect(CGlobalSignal::GetInstance(), &CGlobalSignal::Signal_ReqTradeInfo, this, &CFastAccountInfo::RequestData);
}

CFastAccountInfo::~CFastAccountInfo()
{
    m_mainLayout->deleteLater();
    m_bottomWnd->deleteLater();
    m_baseWnd->deleteLater();
    if (m_detailWnd)
        m_detailWnd->deleteLater();
    // No parent is set on the observer here, so the widget tree does not free it. Like the other
    // parts, it goes when the event loop next handles deferred deletions.
    if (m_observer)
        m_observer->deleteLater();
}

void CFastAccountInfo::reLayout()
{
    for (const EFastAccountLayout area : {FastAccountLayout_Base, FastAccountLayout_Detail, FastAccountLayout_Bottom}) {
        // An area without a container is skipped; the order of the list is the order from top to
        // bottom.
        if (QWidget* container = getWidget(area))
            m_scroll->AddWidget(container);
    }
    SizeContent();
}

void CFastAccountInfo::SizeContent()
{
    // As wide as the area shows, inside its frame, and never narrower than its rows need
    // either: a squeezed row would cut figures short.
    const QSize shown = m_scroll->maximumViewportSize();
    // The viewport size above leaves scroll bars out of account, so a bar that appears does not
    // change the computed width.
    const int needed = m_scroll->widget()->minimumSizeHint().width();
    // With 420 shown and 510 needed the content is 510 wide and scrolls sideways; with 600 shown
    // it fills all 600. The height always follows the area.
    m_scroll->Resize(std::max({shown.width(), kMinContentWidth, needed}), shown.height());
}

void CFastAccountInfo::RequestData()
{
    if (m_observer)
        m_observer->RequestData();
}

bool CFastAccountInfo::eventFilter(QObject* watched, QEvent* event)
{
    // The content gets a LayoutRequest when the size hints of its children change, for example
    // after a longer figure is set.
    const bool contentChanged = watched == m_scroll->widget() && event->type() == QEvent::LayoutRequest;
    const bool areaResized = watched == m_scroll && event->type() == QEvent::Resize;
    if (contentChanged || areaResized)
        SizeContent();
    // Both events still go on to their widgets; the filter only watches them.
    return QWidget::eventFilter(watched, event);
}

void CFastAccountInfo::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    SizeContent();
}
