#include "CInformationWidget.h"

#include "CBaseTabBar.h"
#include "CFastTradeWnd.h"
#include "CGetTradeClientToken.h"
#include "CGlobalSignal.h"
#include "CGlobalVar.h"
#include "CStepManager.h"
#include "CStockDetailWebView.h"
#include "FuComexList.h"
#include "MarketTables.h"

#include <QAbstractButton>
#include <QVBoxLayout>

const QMap<int, QString>& CInformationWidget::Tabs()
{
    static const QMap<int, QString> tabs{{TabNews, QStringLiteral("新闻")},
                                        {TabNotices, QStringLiteral("公告")},
                                        {TabRelatedContracts, QStringLiteral("相关合约")},
                                        {TabFastTrade, QStringLiteral("快捷交易")}};
    return tabs;
}

CInformationWidget::CInformationWidget(QWidget* parent)
    : QWidget(parent)
    , m_layout(new QVBoxLayout)
    , m_tabBar(new CBaseTabBar(this))
    , m_noPage(new QWidget)
    , m_fuComex(new FuComexList)
{
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setObjectName(QStringLiteral("information"));
    setAttribute(Qt::WA_StyledBackground);
    m_noPage->setObjectName(QStringLiteral("noPage"));
    m_tabBar->AddTabs(Tabs());
    m_tabBar->SetMargin(0);
    m_tabBar->SetSpacing(0);
    m_tabBar->SetTabObjName(QStringLiteral("tab_button"));
    m_tabBar->SetAlignment(Qt::AlignLeft);
    m_tabBar->SelectTab(TabNews);
    reLayout();
    AddCustomWidget(InformationLayout_Title, m_tabBar);

    connect(m_tabBar, &CBaseTabBar::SwitchTab, this, &CInformationWidget::SltSwitchInfoTab);
    connect(CStepManager::GetInstance(), &CStepManager::Signal_StepChange, this, [this] { UpdateTabs(true); });
    connect(CGlobalVar::GetInstance(), &CGlobalVar::Singnal_ChangeInstrument, this,
            &CInformationWidget::SltChangeInstrument);
    CGlobalSignal* hub = CGlobalSignal::GetInstance();
    connect(hub, &CGlobalSignal::Signal_FastTradeOrderAdd, this, [this] {
        m_tabBar->SelectTab(TabFastTrade);
        UpdateTabs(true);
    });
    connect(hub, &CGlobalSignal::Signal_IsTradable, this, &CInformationWidget::UpdateTabs);
}

CInformationWidget::~CInformationWidget()
{
    // Those never placed have no parent; the placed ones go with this widget at once.
    m_layout->deleteLater();
    if (m_webView)
        m_webView->deleteLater();
    m_noPage->deleteLater();
    m_fuComex->deleteLater();
    if (m_fastTrade)
        m_fastTrade->deleteLater();
}

void CInformationWidget::reLayout()
{
    m_layout->setContentsMargins(1, 0, 2, 0);
    m_layout->setSpacing(0);
    if (QWidget* title = getWidget(InformationLayout_Title)) {
        title->setObjectName(QStringLiteral("infoTitle"));
        title->setFixedHeight(kTitleHeight);
        getLayout(InformationLayout_Title)->setAlignment(Qt::AlignLeft);
        m_layout->addWidget(title);
    }
    if (QWidget* content = getWidget(InformationLayout_Content)) {
        content->setObjectName(QStringLiteral("infoWebView"));
        m_layout->addWidget(content);
    }
    setLayout(m_layout);
}

void CInformationWidget::SltChangeInstrument(const instrument_key& key)
{
    m_marketCode = ExchangeToMarket.value(key.exchange.toUpper());
    // On a shown page an instrument change comes without a page step (the side bar, the
    // search): the tabs and the page follow it as a step would make them, rather than
    // showing the previous instrument's news.
    if (isVisible())
        UpdateTabs(true);
}

void CInformationWidget::UpdateTabs(bool tradable)
{
    m_tabBar->ShowAllTab(false);
    const int remembered = m_tabBar->CurrentTab();
    const auto show = [this](int id) {
        if (QAbstractButton* button = m_tabBar->TabButton(id))
            button->show();
    };
    if (tradable && !CGetTradeClientToken::GetInstance()->GetTradeClientToken().empty()) {
        EnsureFastTrade();
        show(TabFastTrade);
    }
    const bool futures = m_marketCode == QLatin1String("FU");
    if (futures) {
        show(TabRelatedContracts);
    } else {
        show(TabNews);
        show(TabNotices);
    }
    QAbstractButton* current = m_tabBar->TabButton(remembered);
    if (!current || current->isHidden())
        m_tabBar->SelectTab(futures ? TabRelatedContracts : TabNews);
    SltSwitchInfoTab(m_tabBar->CurrentTab());
}

void CInformationWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_loadOnShow) {
        m_loadOnShow = false;
        SltSwitchInfoTab(m_tabBar->CurrentTab());
    }
}

void CInformationWidget::SltSwitchInfoTab(int id)
{
    m_loadOnShow = false;
    switch (id) {
    case TabNews:
    case TabNotices:
        // The web engine starts with the first view, so the view waits for the first page
        // there is to show, on a shown block (showEvent comes back here).
        if (!isVisible()) {
            m_loadOnShow = true;
        } else if (!m_webView
                   && CStockDetailWebView::PageUrl(id, CGlobalVar::GetInstance()->GetInstrument()).isEmpty()) {
            AddCustomWidget(InformationLayout_Content, m_noPage);
        } else {
            if (!m_webView)
                m_webView = new CStockDetailWebView;
            AddCustomWidget(InformationLayout_Content, m_webView);
            m_webView->LoadPage(id);
        }
        emit CGlobalSignal::GetInstance()->Signal_ResizeFastTrade(kTabsHeight);
        break;
    case TabRelatedContracts:
        AddCustomWidget(InformationLayout_Content, m_fuComex);
        emit CGlobalSignal::GetInstance()->Signal_ResizeFastTrade(kTabsHeight);
        break;
    case TabFastTrade:
        EnsureFastTrade();
        AddCustomWidget(InformationLayout_Content, m_fastTrade);
        emit CGlobalSignal::GetInstance()->Signal_ResizeFastTrade(getWidget(InformationLayout_Title)->height()
                                                                  + m_fastTrade->height());
        break;
    default: break;
    }
}

void CInformationWidget::EnsureFastTrade()
{
    // Built once the tab may show, that is after a trade login: its panels and lists are
    // those of the account kind logged in, and they ask for their data when built.
    if (!m_fastTrade)
        m_fastTrade = new CFastTradeWnd;
}
