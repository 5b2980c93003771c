/*
 * Builds the address of one of three stock pages from an instrument key and loads it for the
 * globally current instrument. PageUrl takes everything else it needs as arguments or from the
 * page configuration, while LoadPage supplies the current key and colour mode.
 */
#include "CHandicapWebView.h"

#include "CGlobalVar.h"
#include "CHkCode.h"
#include "CPageUrl.h"
#include "CUrlCfg.h"
#include "CWebLink.h"
#include "KestConfig.h"
#include "MarketTables.h"

CHandicapWebView::CHandicapWebView()
{
    setObjectName(QStringLiteral("handicapWebView"));
    // Page 0 is the one whose query carries the colour mode, so it has to be loaded again when the
    // mode changes.
    connect(CGlobalVar::GetInstance(), &CGlobalVar::changeColorMode, this, [this] { LoadPage(0); });
}

QUrl CHandicapWebView::PageUrl(int page, const instrument_key& key, const QString& colorMode)
{
    const CUrlCfg* pages = CUrlCfg::GetInstance();
    // An exchange missing from the table gives an empty market, which falls to the last branch of
    // page 0.
    const QString market = ExchangeToMarket.value(key.exchange.toUpper());
    const bool hongKong = market == QLatin1String("HKEX");
    const auto item = [](const char* name, const QString& value) { return qMakePair(QString::fromLatin1(name), value); };
    QString address;
    QList<QPair<QString, QString>> query;
    switch (page) {
    case 0:
        address = pages->GetStockMainInfo();
        if (hongKong)
            query = {item("market", QStringLiteral("hk")), item("symbol", CHkCode::ToWebCode(key.code)),
                     item("exchange", QStringLiteral("hkse"))};
        else if (market == QLatin1String("US"))
            query = {item("market", QStringLiteral("us")), item("symbol", key.code), item("exchange", key.exchange)};
        else
            query = {item("market", key.exchange), item("symbol", key.code), item("exchange", market)};
        // The mode "red_up" sends 0; any other mode sends 1.
        query << item("preferGreenUptrendRedDowntrend",
                      colorMode == QLatin1String("red_up") ? QStringLiteral("0") : QStringLiteral("1"));
        break;
    case 1:
        address = pages->GetStockFinance();
        query = {item("market", hongKong ? QStringLiteral("hk") : key.exchange),
                 item("symbol", hongKong ? CHkCode::ToWebCode(key.code) : key.code)};
        break;
    case 2:
        address = pages->GetStockBaseInUrl();
        query = {item("market", key.exchange), item("symbol", key.code)};
        break;
    default: break;
    }
    // An unknown page number or an unconfigured address ends here with an empty URL.
    if (address.trimmed().isEmpty())
        return QUrl();
    return CPageUrl::WithQueryItems(address, query);
}

void CHandicapWebView::LoadPage(int page)
{
    const QUrl url = PageUrl(page, CGlobalVar::GetInstance()->GetInstrument(), KestConfig::getInstance()->getColorMode());
    CWebLink::LoadFirstParty(this, url, "CHandicapWebView");
}
