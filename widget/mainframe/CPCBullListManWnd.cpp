/*
 * Hosts a web page under a title bar and turns the page's requests into actions of the client. The
 * bridge's two signals arrive in the two slots: one makes the instrument current and goes to the
 * stock page, the other does the same and then asks for a fast-trade order. The instrument travels
 * through CGlobalVar, not through the page step or the order signal.
 */
#include "CPCBullListManWnd.h"

#include "CGlobalSignal.h"
#include "CGlobalVar.h"
#include "CHkCode.h"
#include "CStepManager.h"
#include "CUrlCfg.h"
#include "CWebConnct.h"
#include "CWebPageTitle.h"
#include "CWebView.h"

#include <QVBoxLayout>

namespace {

const PageConf kStockPage{1, 0, 2, 2, 3, 5};

} // namespace

CPCBullListManWnd::CPCBullListManWnd(QWidget* parent)
    : CWebPageWnd(parent, QStringLiteral("PCBullListManWnd"), QStringLiteral("牛人榜"), new CPCBullListManTitle)
{
    reLayout();
    setLayout(m_layout);
    AddCustomWidget(PCBullListManLayout_Title, m_title);
    AddCustomWidget(PCBullListManLayout_Center, m_view);
    connect(m_bridge, &CWebConnct::Signal_BullListManQuote, this, &CPCBullListManWnd::sltBullListManQuote);
    connect(m_bridge, &CWebConnct::Signal_BullListManAddOrder, this, &CPCBullListManWnd::sltBullListManAddOrder);
}

CPCBullListManWnd::~CPCBullListManWnd() = default;

void CPCBullListManWnd::Show()
{
    ShowPage(CUrlCfg::GetInstance()->GetPCBullListMan());
}

void CPCBullListManWnd::reLayout()
{
    QWidget* title = getWidget(PCBullListManLayout_Title);
    title->setObjectName(QStringLiteral("titleTop"));
    title->setFixedHeight(30);
    QWidget* center = getWidget(PCBullListManLayout_Center);
    center->setObjectName(QStringLiteral("bullCenter"));
    m_layout->addWidget(title);
    m_layout->addWidget(center);
}

void CPCBullListManWnd::sltBullListManQuote(const QString& market, const QString& symbol)
{
    // Set before the page step, so that the stock page finds the new instrument when it opens.
    CGlobalVar::GetInstance()->SetInstrument(instrument_key(market, CHkCode::ToQuoteCode(market, symbol), QString()));
    CStepManager* steps = CStepManager::GetInstance();
    // With the stock page already current, only the instrument changes and no further step is
    // made.
    if (steps->GetCurStep().pageType != kStockPage.pageType)
        steps->GoStep(kStockPage);
}

void CPCBullListManWnd::sltBullListManAddOrder(const QString& market, const QString& symbol, const QString&)
{
    // Must come first: the order signal below carries no instrument.
    sltBullListManQuote(market, symbol);
    emit CGlobalSignal::GetInstance()->Signal_FastTradeOrderAdd();
}
