/*
 * Builds the address of a news or notice page from the configured base address and an instrument,
 * loads it, and answers the links the page reports through the bridge. LoadPage records the page
 * number and passes the address to CWebLink; later clicks come back as bridge signals into
 * OpenLink and OpenPdf, which both check the address before acting. The recorded page number also
 * labels the click event that OpenLink sends.
 */
#include "CStockDetailWebView.h"

#include "CGlobalVar.h"
#include "CInformationWidget.h"
#include "CPageUrl.h"
#include "CSensorsDataManager.h"
#include "CSerializeDataToJson.h"
#include "CUrlCfg.h"
#include "CWebConnct.h"
#include "CWebLink.h"
#include "CWebPopUp.h"

namespace {

// The notice page names the market of the US and Hong Kong exchanges by two letters.
QString BoardMarket(const QString& exchange)
{
    static const QMap<QString, QString> markets{
        {QStringLiteral("NYSE"), QStringLiteral("us")}, {QStringLiteral("NASDAQ"), QStringLiteral("us")},
        {QStringLiteral("AMEX"), QStringLiteral("us")}, {QStringLiteral("MBD"), QStringLiteral("hk")},
        {QStringLiteral("GEM"), QStringLiteral("hk")},  {QStringLiteral("HKSE"), QStringLiteral("hk")}};
    // An exchange outside the table goes through unchanged, so NASDAQ gives us while an unlisted
    // code stays as it is.
    return markets.value(exchange, exchange);
}

} // namespace

CStockDetailWebView::CStockDetailWebView()
    : m_popup(new CWebPopUp(nullptr, false))
    , m_bridge(new CWebConnct(this))
{
    setObjectName(QStringLiteral("stockDetailWebView"));
    m_popup->setTitleWnd(QStringLiteral("资讯公告"));
    m_popup->resize(kPopupWidth, kPopupHeight);
    RegisterJsCallBack(m_bridge);
    connect(m_bridge, &CWebConnct::Signal_Url_Change, this, &CStockDetailWebView::OpenLink);
    connect(m_bridge, &CWebConnct::Signal_Open_Pdf_File, this, &CStockDetailWebView::OpenPdf);
}

CStockDetailWebView::~CStockDetailWebView()
{
    // The pointer is null if the popup is already gone; otherwise deleteLater frees it from the
    // event loop, not in the middle of one of its own calls.
    if (m_popup)
        m_popup->deleteLater();
}

CWebPopUp* CStockDetailWebView::LinkPopup() const
{
    return m_popup;
}

QUrl CStockDetailWebView::PageUrl(int page, const instrument_key& key)
{
    const CUrlCfg* pages = CUrlCfg::GetInstance();
    const QString address = page == 0 ? pages->GetStockDetailNews() : page == 1 ? pages->GetStockDetailBoard() : QString();
    if (address.trimmed().isEmpty())
        return QUrl();
    // News takes the exchange code itself, notices the mapped market: for NYSE, page 0 sends
    // market=NYSE and page 1 sends market=us.
    const QString market = page == 0 ? key.exchange : BoardMarket(key.exchange);
    return CPageUrl::WithQueryItems(address, {{QStringLiteral("symbol"), key.code}, {QStringLiteral("market"), market}});
}

void CStockDetailWebView::LoadPage(int page)
{
    m_page = page;
    const QUrl url = PageUrl(page, CGlobalVar::GetInstance()->GetInstrument());
    CWebLink::LoadFirstParty(this, url, "CStockDetailWebView");
}

void CStockDetailWebView::OpenLink(const QString& url)
{
    // Strict parsing turns a malformed address into an invalid QUrl instead of repairing it.
    const QUrl address(url, QUrl::StrictMode);
    if (!m_popup || !CWebLink::IsFirstParty(address, "CStockDetailWebView"))
        return;
    if (m_popup->isHidden())
        m_popup->show();
    m_popup->ChangeUrl(url);
    m_popup->activateWindow();

    CSerializeDataToJson properties;
    properties.AddData("click_module", CInformationWidget::Tabs().value(m_page));
    properties.AddData("click_URL", url);
    properties.AddData("contract", CGlobalVar::GetInstance()->GetInstrument().code);
    CSensorsDataManager::GetInstance()->AddEvent("contact_news", properties);
}

void CStockDetailWebView::OpenPdf(const QString& url)
{
    if (CWebLink::IsFirstParty(QUrl(url, QUrl::StrictMode), "CStockDetailWebView"))
        CWebLink::OpenInBrowser(url, "CStockDetailWebView");
}
