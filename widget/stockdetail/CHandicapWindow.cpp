/*
 * Builds the panel's widgets and places one of them at a time in the content area, chosen by
 * instrument type and tab. A market change enters through SltUpdateInstrumentType, which goes back
 * to tab 0 and hands the type on to the parts; a tab click enters through SltSwitchMultiFuncInfo.
 * Both report the tab through SendClick. Quotes take a separate path: the handler signals a widget
 * id and SltRefresh has that widget update itself.
 */
#include "CHandicapWindow.h"

#include "CBasicInfoWnd.h"
#include "CClickTracking.h"
#include "CFundamentalInfoWnd.h"
#include "CConstituentStockWnd.h"
#include "CContractInfoWnd.h"
#include "CGlobalVar.h"
#include "CHandicapDataHandler.h"
#include "CHandicapTabBar.h"
#include "CHandicapWebView.h"
#include "CInstrumentListCenter.h"
#include "KestConfig.h"
#include "CLevelOneWnd.h"
#include "COrderTickWindow.h"
#include "COrderTableView.h"
#include "COrderWindow.h"
#include "CQuoteNoticeWnd.h"
#include "CTickTableView.h"
#include "CTickWindow.h"

#include <QCoreApplication>
#include <QVBoxLayout>

CHandicapWindow::CHandicapWindow(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("CHandicapWindow"));
    resize(400, 300);
    m_mainLayout = new QVBoxLayout(this);
    m_mainLayout->setObjectName(QStringLiteral("mainVerticalLayout"));
    setWindowTitle(QCoreApplication::translate("CHandicapWindow", "Form"));
    m_handler = new CHandicapDataHandler;
    m_tabBar = new CHandicapTabBar(this);
    m_levelOne = new CLevelOneWnd(this);
    m_fundamental = new CFundamentalInfoWnd(this);
    m_orderTick = new COrderTickWindow(this);
    m_header = new CBasicInfoWnd(this);
    m_noPage = new QWidget(this);
    m_noPage->setObjectName(QStringLiteral("noPage"));
    m_noPage->hide();
    m_constituents = new CConstituentStockWnd(this);
    m_constituents->hide(); // until a sector is shown
    m_notice = new CQuoteNoticeWnd(this);
    m_contract = new CContractInfoWnd(this);
    m_contract->hide(); // until its tab is chosen
    reLayout();
    AddCustomWidget(HandicapLayout_Header, m_header);
    AddCustomWidget(HandicapLayout_Fundamental, m_fundamental);
    AddCustomWidget(HandicapLayout_Notice, m_notice);
    m_notice->hide(); // until the shown instrument has a notice
    // The tab signal is connected only further down, so the first content is set by hand here, for
    // the initial m_type of 1.
    m_tabBar->SelectQuietly(0);
    SltSwitchOrderTick();
    SendClick(0);
    connect(CGlobalVar::GetInstance(), &CGlobalVar::Signal_ChangeMarketEnum, this,
            [this](EInstrumentType type) { SltUpdateInstrumentType(int(type)); });
    AddCustomWidget(HandicapLayout_TabBar, m_tabBar);
    connect(m_tabBar, &CBaseTabBar::SwitchTab, this, &CHandicapWindow::SltSwitchMultiFuncInfo);

    COrderWindow* book = m_orderTick->OrderWindow();
    CTickWindow* ticks = m_orderTick->TickWindow();
    // The casts pick the CUIInterface base, the type in which SltRefresh gets the widgets back
    // from the handler.
    m_handler->RegisterWidget(HandicapWidget_Fundamental, static_cast<CUIInterface*>(m_fundamental));
    m_handler->RegisterWidget(HandicapWidget_BuyOrder, static_cast<CUIInterface*>(book->BuyTable()));
    m_handler->RegisterWidget(HandicapWidget_SellOrder, static_cast<CUIInterface*>(book->SellTable()));
    m_handler->RegisterWidget(HandicapWidget_FirstTick, static_cast<CUIInterface*>(ticks->FirstTable()));
    m_handler->RegisterWidget(HandicapWidget_SecondTick, static_cast<CUIInterface*>(ticks->SecondTable()));
    connect(m_handler, &CHandicapDataHandler::SigRefresh, this, &CHandicapWindow::SltRefresh);
    // Comes last, so that a quote arriving from here on finds its table registered and SltRefresh
    // connected.
    m_handler->ConnectQuoteSignals();
}

CHandicapWindow::~CHandicapWindow()
{
    // At once: the handler writes into this window's tables, which go with it.
    delete m_handler;
    // Until its first tab the view has no parent.
    if (m_webView)
        m_webView->deleteLater();
}

void CHandicapWindow::reLayout()
{
    m_mainLayout->setContentsMargins(0, 0, 0, 0);
    m_mainLayout->setSpacing(0);
    m_mainLayout->setAlignment(Qt::AlignTop);
    // The order of the enum values is the order of the areas from top to bottom.
    for (int area = HandicapLayout_Header; area <= HandicapLayout_TabBar; ++area) {
        QWidget* container = getWidget(EHandicapLayout(area));
        if (!container)
            continue;
        container->setObjectName(area < HandicapLayout_Content ? QStringLiteral("borderWgt") : QStringLiteral("commonWgt"));
        if (area == HandicapLayout_TabBar)
            container->setFixedHeight(24);
        // Only the content area stretches. Adding a container the layout already holds moves it to
        // the end, so a repeated run at a type change keeps the order and doubles nothing.
        m_mainLayout->addWidget(container, area == HandicapLayout_Content ? 1 : 0);
    }
}

bool CHandicapWindow::IsShowOrderTick() const
{
    // The level is asked afresh at each call, so a change of it shows only when the content is
    // next chosen.
    if (m_type == INSTRUMENT_HK && !CInstrumentListCenter::IsUserLevelTwo())
        return false;
    return m_type != INSTRUMENT_OTHER && m_type != INSTRUMENT_SECTOR;
}

void CHandicapWindow::SltUpdateInstrumentType(int type)
{
    // Set before SltSwitchOrderTick, which reads it to choose the content.
    m_type = type;
    const QList<int> tabs = CHandicapTabBar::TabsOf(type);
    if (tabs.isEmpty()) {
        HideWidget(HandicapLayout_TabBar);
    } else {
        ShowWidget(HandicapLayout_TabBar);
        m_tabBar->ShowOnly(tabs);
    }
    // Tab and content are set by separate calls and must go back together, or the bar would mark
    // one page while another is shown.
    m_tabBar->SelectQuietly(0);
    SltSwitchOrderTick();
    SendClick(0);
    m_header->SetInstrumentType(type);
    m_orderTick->SetInstrumentType(type);
    m_fundamental->SetInstrumentType(type);
    m_handler->SetInstrumentType(type);
    reLayout();
}

void CHandicapWindow::SltRefresh(int id)
{
    if (CUIInterface* widget = m_handler->Widget(id))
        widget->UpdateUI();
}

// Tabs 1 to 3 stand for web pages 0 to 2, so tab 2 loads page 1. An unknown id leaves the content
// as it is but is still reported.
void CHandicapWindow::SltSwitchMultiFuncInfo(int id)
{
    m_tabBar->SelectQuietly(id);
    switch (id) {
    case 0: SltSwitchOrderTick(); break;
    case 1:
    case 2:
    case 3:
        // The web engine starts with the first view, so the view waits for the first page
        // there is to show.
        if (!m_webView
            && CHandicapWebView::PageUrl(id - 1, CGlobalVar::GetInstance()->GetInstrument(),
                                         KestConfig::getInstance()->getColorMode())
                   .isEmpty()) {
            AddCustomWidget(HandicapLayout_Content, m_noPage);
        } else {
            // Once the view exists it is used even for a page without an address, which LoadPage
            // then shows as nothing.
            if (!m_webView)
                m_webView = new CHandicapWebView;
            AddCustomWidget(HandicapLayout_Content, m_webView);
            m_webView->LoadPage(id - 1);
        }
        emit SigWebRefresh();
        break;
    case 4: AddCustomWidget(HandicapLayout_Content, m_contract); break;
    default: break;
    }
    SendClick(id);
}

// The level-one window is what remains: for a Hong Kong instrument without level two the first
// test fails, the type is no sector, and m_levelOne is placed.
void CHandicapWindow::SltSwitchOrderTick()
{
    if (IsShowOrderTick())
        AddCustomWidget(HandicapLayout_Content, m_orderTick);
    else if (m_type == INSTRUMENT_SECTOR)
        AddCustomWidget(HandicapLayout_Content, m_constituents);
    else
        AddCustomWidget(HandicapLayout_Content, m_levelOne);
}

// Sends the tab's caption, not its number. It also runs for the tab the panel selects itself, at
// the start and at a type change.
void CHandicapWindow::SendClick(int tab)
{
    CClickTracking::GetInstance()->SendContractClick(
        {{QStringLiteral("click_module"), CHandicapTabBar::Captions().value(tab)}});
}
