// The information tabs under the stock page's chart and the web pages of the stock page and
// the handicap panel, with real Qt WebEngine pages from two loopback servers: "first" is
// configured as the pages' host, "other" is not.
#include "CBaseTabBar.h"
#include "CFastTradeWnd.h"
#include "CGetTradeClientToken.h"
#include "CGlobalSignal.h"
#include "CGlobalVar.h"
#include "CHandicapWebView.h"
#include "CHandicapWindow.h"
#include "CHandicapTabBar.h"
#include "CInformationWidget.h"
#include "CStepManager.h"
#include "CStockDetailWebView.h"
#include "CStockDetailWindow.h"
#include "CWebPopUp.h"
#include "FrameTestSupport.h"
#include "FuComexList.h"
#include "KestConfig.h"
#include "LogRecorder.h"
#include "UrlOpenProbe.h"
#include "WebFixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QDesktopServices>
#include <QSignalSpy>
#include <QTest>
#include <QWebChannel>
#include <QWebEnginePage>

#include <gtest/gtest.h>

namespace {

using Items = QList<QPair<QString, QString>>;

class InformationTabsTest : public WebFixture
{
protected:
    void SetUp() override
    {
        WebFixture::SetUp();
        for (const char* path : {"/news", "/board", "/main", "/finance", "/base", "/article"})
            ServeHtml(m_first, path, "<!DOCTYPE html><html><body>page</body></html>");
        m_env->SetPages({{QStringLiteral("stock_detail_news"), m_first.url(QStringLiteral("/news"))},
                         {QStringLiteral("stock_detail_board"), m_first.url(QStringLiteral("/board"))},
                         {QStringLiteral("stock_mainInfo"), m_first.url(QStringLiteral("/main"))},
                         {QStringLiteral("stock_finance"), m_first.url(QStringLiteral("/finance"))},
                         {QStringLiteral("stock_baseinfo"), m_first.url(QStringLiteral("/base"))}});
        KestConfig::getInstance()->setColorMode(QStringLiteral("red_up"));
        CGetTradeClientToken::GetInstance()->SetTradeClientToken(std::string());
        WidgetTest::TakeAnalyticsEvents();
        m_first.clearRequests();
    }

    void TearDown() override
    {
        CGetTradeClientToken::GetInstance()->SetTradeClientToken(std::string());
        WidgetTest::TakeAnalyticsEvents();
        WebFixture::TearDown();
    }

    static void Show(const char* exchange, const char* code)
    {
        CGlobalVar::GetInstance()->SetInstrument(instrument_key(QLatin1String(exchange), QLatin1String(code)));
    }

    // The query of the first request for path that reached the server, as its form decoder
    // reads it; "(none)" when none came.
    Items QueryAt(KestTest::HttpTestServer& server, const QByteArray& path, int waitMs = kWaitMs)
    {
        Items items{{QStringLiteral("(none)"), QString()}};
        (void)QTest::qWaitFor(
            [&] {
                for (const KestTest::HttpRequestRecord& record : server.requests())
                    if (record.path == path) {
                        items = record.formItems();
                        return true;
                    }
                return false;
            },
            waitMs);
        return items;
    }

    static QList<int> ShownTabs(const CInformationWidget& info)
    {
        QList<int> shown;
        for (int id : CInformationWidget::Tabs().keys())
            if (!info.TabBar()->TabButton(id)->isHidden())
                shown << id;
        return shown;
    }
};

// Each page's address per market: the configured address and the query of the page's
// table, as the server decodes it.
TEST_F(InformationTabsTest, PageAddressesCarryTheQueryOfEachPageAndMarket)
{
    enum View { News, Handicap };
    const struct
    {
        const char* exchange;
        const char* code;
        View view;
        int page;
        const char* path;
        Items query;
    } cases[] = {
        {"NASDAQ", "AAPL", News, 0, "/news", {{"symbol", "AAPL"}, {"market", "NASDAQ"}}},
        {"NASDAQ", "AAPL", News, 1, "/board", {{"symbol", "AAPL"}, {"market", "us"}}},
        {"NASDAQ", "AAPL", Handicap, 0, "/main",
         {{"market", "us"}, {"symbol", "AAPL"}, {"exchange", "NASDAQ"}, {"preferGreenUptrendRedDowntrend", "0"}}},
        {"NASDAQ", "AAPL", Handicap, 1, "/finance", {{"market", "NASDAQ"}, {"symbol", "AAPL"}}},
        {"NASDAQ", "AAPL", Handicap, 2, "/base", {{"market", "NASDAQ"}, {"symbol", "AAPL"}}},
        {"HKSE", "00700", News, 0, "/news", {{"symbol", "00700"}, {"market", "HKSE"}}},
        {"GEM", "08083", News, 1, "/board", {{"symbol", "08083"}, {"market", "hk"}}},
        {"HKSE", "00700", Handicap, 0, "/main",
         {{"market", "hk"}, {"symbol", "000700"}, {"exchange", "hkse"}, {"preferGreenUptrendRedDowntrend", "0"}}},
        {"HKSE", "0700", Handicap, 1, "/finance", {{"market", "hk"}, {"symbol", "00700"}}},
        {"HKSE", "00700", Handicap, 2, "/base", {{"market", "HKSE"}, {"symbol", "00700"}}},
        {"SH", "600519", News, 1, "/board", {{"symbol", "600519"}, {"market", "SH"}}},
        {"SH", "600519", Handicap, 0, "/main",
         {{"market", "SH"}, {"symbol", "600519"}, {"exchange", "SHA"}, {"preferGreenUptrendRedDowntrend", "0"}}},
        {"SH", "600519", Handicap, 1, "/finance", {{"market", "SH"}, {"symbol", "600519"}}},
        // The futures exchange "HKEX" is not the Hong Kong stock market: no "0" before its codes.
        {"HKEX", "HSI2412", Handicap, 0, "/main",
         {{"market", "HKEX"}, {"symbol", "HSI2412"}, {"exchange", "FU"}, {"preferGreenUptrendRedDowntrend", "0"}}},
        {"HKEX", "HSI2412", Handicap, 1, "/finance", {{"market", "HKEX"}, {"symbol", "HSI2412"}}},
        // Codes from the server cannot add or change query items.
        {"NASDAQ", "A&market=x#y", News, 0, "/news", {{"symbol", "A&market=x#y"}, {"market", "NASDAQ"}}},
        {"NASDAQ", "B=1&exchange=2", Handicap, 0, "/main",
         {{"market", "us"}, {"symbol", "B=1&exchange=2"}, {"exchange", "NASDAQ"}, {"preferGreenUptrendRedDowntrend", "0"}}},
        {"HKSE", "7#&", Handicap, 1, "/finance", {{"market", "hk"}, {"symbol", "07#&"}}},
    };
    CStockDetailWebView news;
    CHandicapWebView handicap;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.exchange) + " " + c.code + " " + c.path);
        Show(c.exchange, c.code);
        m_first.clearRequests();
        if (c.view == News)
            news.LoadPage(c.page);
        else
            handicap.LoadPage(c.page);
        EXPECT_EQ(QueryAt(m_first, c.path), c.query);
    }
    EXPECT_TRUE(CStockDetailWebView::PageUrl(2, instrument_key("NASDAQ", "AAPL")).isEmpty());
    EXPECT_TRUE(CHandicapWebView::PageUrl(3, instrument_key("NASDAQ", "AAPL"), QStringLiteral("red_up")).isEmpty());
}

// A change of the colour mode reloads the analysis page, whatever page was shown, with the
// flag of the new mode.
TEST_F(InformationTabsTest, TheColourModeFlipsTheAnalysisPagesFlag)
{
    CHandicapWebView view;
    Show("NASDAQ", "AAPL");
    view.LoadPage(2);
    ASSERT_EQ(QueryAt(m_first, "/base").size(), 2);
    for (const char* mode : {"green_up", "red_up"}) {
        SCOPED_TRACE(mode);
        m_first.clearRequests();
        KestConfig::getInstance()->setColorMode(QLatin1String(mode));
        emit CGlobalVar::GetInstance()->changeColorMode();
        const Items query = QueryAt(m_first, "/main");
        ASSERT_EQ(query.size(), 4);
        EXPECT_EQ(query.last(), qMakePair(QStringLiteral("preferGreenUptrendRedDowntrend"),
                                          QLatin1String(mode) == QLatin1String("red_up") ? QStringLiteral("0")
                                                                                         : QStringLiteral("1")));
    }
}

// A page configured on an address the pages may not use (plain http to another machine),
// or not configured at all, shows nothing and is logged without its query.
TEST_F(InformationTabsTest, PagesOfOtherHostsAreNotLoaded)
{
    m_env->SetPages({{QStringLiteral("stock_finance"), QStringLiteral("http://192.0.2.7/finance")},
                     {QStringLiteral("stock_detail_board"), QString()}});
    Show("NASDAQ", "SECRETCODE");
    KestTest::LogRecorder log;
    CHandicapWebView handicap;
    handicap.LoadPage(1);
    CStockDetailWebView news;
    news.LoadPage(1);
    EXPECT_EQ(news.CurrentPage(), 1);
    QTest::qWait(500); // nothing is loaded

    EXPECT_TRUE(handicap.url().isEmpty());
    EXPECT_TRUE(news.url().isEmpty());
    const QStringList refused = log.Messages(QtWarningMsg).filter(QStringLiteral("not a configured first-party address"));
    ASSERT_EQ(refused.size(), 1);
    EXPECT_TRUE(refused.first().contains(QStringLiteral("http://192.0.2.7/finance")));
    EXPECT_TRUE(log.Messages().filter(QStringLiteral("SECRETCODE")).isEmpty());
}

// Without page addresses no web view is made (the web engine starts with the first one):
// the page tabs show an empty area.
TEST_F(InformationTabsTest, WithoutPageAddressesNoWebViewIsMade)
{
    QMap<QString, QString> blank;
    for (const char* key : {"stock_detail_news", "stock_detail_board", "stock_mainInfo", "stock_finance", "stock_baseinfo"})
        blank.insert(QLatin1String(key), QString());
    m_env->SetPages(blank);
    Show("NASDAQ", "AAPL");
    CInformationWidget info;
    info.show();
    emit CStepManager::GetInstance()->Signal_StepChange(PageConf{1, 0, 2, 2, 3, 5});
    QTest::mouseClick(info.TabBar()->TabButton(1), Qt::LeftButton);
    EXPECT_EQ(info.WebView(), nullptr);
    EXPECT_EQ(info.GetCustomWidget(InformationLayout_Content)->objectName(), QStringLiteral("noPage"));

    CHandicapWindow panel;
    panel.show();
    panel.SltUpdateInstrumentType(INSTRUMENT_US);
    QTest::mouseClick(panel.TabBar()->Tab(2), Qt::LeftButton);
    EXPECT_EQ(panel.WebView(), nullptr);
    EXPECT_EQ(panel.GetCustomWidget(HandicapLayout_Content)->objectName(), QStringLiteral("noPage"));
    EXPECT_TRUE(panel.GetCustomWidget(HandicapLayout_Content)->isVisible());
}

// Which tabs show by market, trade token and tradability; a hidden current tab falls back
// to the market's first tab; the block asks for its height with each tab.
TEST_F(InformationTabsTest, TabsShowByMarketTokenAndTradability)
{
    const struct
    {
        const char* what;
        const char* exchange;
        const char* code;
        bool token;
        bool tradable;
        int before;
        QList<int> shown;
        int current;
    } cases[] = {
        {"stock, no trade login", "NASDAQ", "AAPL", false, true, 1, {0, 1}, 1},
        {"stock, tradable", "HKSE", "00700", true, true, 1, {0, 1, 3}, 1},
        {"stock on fast trade", "HKSE", "00700", true, true, 3, {0, 1, 3}, 3},
        {"fast trade no longer tradable", "HKSE", "00700", true, false, 3, {0, 1}, 0},
        {"fast trade without trade login", "SH", "600519", false, true, 3, {0, 1}, 0},
        {"future from a news tab", "HKEX", "HSI2412", false, true, 1, {2}, 2},
        {"future, tradable", "COMEX", "GC2502", true, true, 3, {2, 3}, 3},
        {"future no longer tradable", "COMEX", "GC2502", true, false, 3, {2}, 2},
        {"stock from the contracts", "NYSE", "BABA", true, true, 2, {0, 1, 3}, 0},
    };
    CInformationWidget info;
    info.resize(900, 200);
    info.show();
    QSignalSpy heights(CGlobalSignal::GetInstance(), &CGlobalSignal::Signal_ResizeFastTrade);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CGetTradeClientToken::GetInstance()->SetTradeClientToken(c.token ? "trade-token" : "");
        Show(c.exchange, c.code);
        info.TabBar()->SelectTab(c.before);
        heights.clear();
        emit CGlobalSignal::GetInstance()->Signal_IsTradable(c.tradable);
        EXPECT_EQ(ShownTabs(info), c.shown);
        EXPECT_EQ(info.TabBar()->CurrentTab(), c.current);
        EXPECT_TRUE(info.TabBar()->TabButton(c.current)->isChecked());
        QWidget* content = info.GetCustomWidget(InformationLayout_Content);
        const QWidget* expected = c.current == 2 ? static_cast<QWidget*>(info.RelatedContracts())
                                  : c.current == 3 ? static_cast<QWidget*>(info.FastTradePanel())
                                                   : static_cast<QWidget*>(info.WebView());
        EXPECT_EQ(content, expected);
        ASSERT_EQ(heights.size(), 1);
        // The fast-trade window asks for its own height below the tab row.
        const int height = c.current == 3 ? CInformationWidget::kTitleHeight + info.FastTradePanel()->height()
                                          : CInformationWidget::kTabsHeight;
        EXPECT_EQ(heights.first().first().toInt(), height);
    }
}

// The quick-order request selects fast trade, which shows only with a trade login; a page
// step shows the tabs as tradable.
TEST_F(InformationTabsTest, QuickOrderSelectsFastTradeOnlyWithATradeLogin)
{
    const struct
    {
        const char* exchange;
        const char* code;
        bool token;
        int current;
    } cases[] = {
        {"NASDAQ", "AAPL", false, 0},
        {"HKEX", "HSI2412", false, 2},
        {"NASDAQ", "AAPL", true, 3},
        {"HKEX", "HSI2412", true, 3},
    };
    CInformationWidget info;
    info.show();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.code) + (c.token ? " with trade login" : " without"));
        CGetTradeClientToken::GetInstance()->SetTradeClientToken(c.token ? "trade-token" : "");
        Show(c.exchange, c.code);
        info.TabBar()->SelectTab(1);
        emit CGlobalSignal::GetInstance()->Signal_FastTradeOrderAdd();
        EXPECT_EQ(info.TabBar()->CurrentTab(), c.current);
        EXPECT_EQ(info.TabBar()->TabButton(3)->isHidden(), !c.token);
    }
    CGetTradeClientToken::GetInstance()->SetTradeClientToken("trade-token");
    Show("NASDAQ", "AAPL");
    emit CGlobalSignal::GetInstance()->Signal_IsTradable(false);
    ASSERT_TRUE(info.TabBar()->TabButton(3)->isHidden());
    emit CStepManager::GetInstance()->Signal_StepChange(PageConf{1, 0, 2, 2, 3, 5});
    EXPECT_FALSE(info.TabBar()->TabButton(3)->isHidden());
}

// On a shown block an instrument change without a page step (the side bar, the search)
// updates the tabs and the page as a step would; a hidden block waits for the next step
// and loads no page until it shows.
TEST_F(InformationTabsTest, AnInstrumentChangeOnAShownBlockFollowsTheInstrument)
{
    CInformationWidget info;
    Show("NASDAQ", "AAPL");
    info.show();
    emit CStepManager::GetInstance()->Signal_StepChange(PageConf{1, 0, 2, 2, 3, 5});
    QTest::mouseClick(info.TabBar()->TabButton(1), Qt::LeftButton);
    ASSERT_EQ(QueryAt(m_first, "/board").value(0).second, QStringLiteral("AAPL"));

    m_first.clearRequests();
    Show("NASDAQ", "TSLA");
    EXPECT_EQ(info.TabBar()->CurrentTab(), 1);
    EXPECT_EQ(QueryAt(m_first, "/board").value(0).second, QStringLiteral("TSLA"));
    Show("HKEX", "HSI2412");
    EXPECT_EQ(info.TabBar()->CurrentTab(), 2);
    EXPECT_EQ(info.GetCustomWidget(InformationLayout_Content), info.RelatedContracts());

    info.hide();
    Show("NASDAQ", "AAPL");
    EXPECT_EQ(info.MarketCode(), QStringLiteral("US"));
    EXPECT_EQ(info.TabBar()->CurrentTab(), 2) << "no tab changes while hidden";
    m_first.clearRequests();
    emit CStepManager::GetInstance()->Signal_StepChange(PageConf{1, 0, 2, 2, 3, 5});
    EXPECT_EQ(info.TabBar()->CurrentTab(), 0);
    // A hidden block loads its page once it shows.
    EXPECT_EQ(QueryAt(m_first, "/news", 1000).value(0).first, QStringLiteral("(none)"));
    info.show();
    EXPECT_EQ(QueryAt(m_first, "/news").value(0).second, QStringLiteral("AAPL"));
}

// A click on each tab shows its content and asks for the block's height: the fixed height
// for the pages and the contracts, the tab row plus the panel for fast trade.
TEST_F(InformationTabsTest, EachTabShowsItsContentAndAsksForItsHeight)
{
    CGetTradeClientToken::GetInstance()->SetTradeClientToken("trade-token");
    CInformationWidget info;
    info.resize(900, 200);
    info.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&info));
    EXPECT_EQ(info.objectName(), QStringLiteral("information"));
    EXPECT_EQ(info.getWidget(InformationLayout_Title)->objectName(), QStringLiteral("infoTitle"));
    EXPECT_EQ(info.getWidget(InformationLayout_Content)->objectName(), QStringLiteral("infoWebView"));
    EXPECT_EQ(info.getWidget(InformationLayout_Title)->height(), CInformationWidget::kTitleHeight);
    EXPECT_EQ(info.TabBar()->TabButton(0)->objectName(), QStringLiteral("tab_button"));
    const struct
    {
        const char* exchange;
        const char* code;
        int tab;
        const char* path; // the page loaded, or none
    } cases[] = {
        {"NASDAQ", "AAPL", 1, "/board"},
        {"NASDAQ", "AAPL", 0, "/news"},
        {"NASDAQ", "AAPL", 3, nullptr},
        {"HKEX", "HSI2412", 2, nullptr},
    };
    QSignalSpy heights(CGlobalSignal::GetInstance(), &CGlobalSignal::Signal_ResizeFastTrade);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tab);
        Show(c.exchange, c.code);
        emit CGlobalSignal::GetInstance()->Signal_IsTradable(true);
        info.TabBar()->SelectTab(c.tab == 0 ? 1 : 0);
        m_first.clearRequests();
        heights.clear();
        QTest::mouseClick(info.TabBar()->TabButton(c.tab), Qt::LeftButton);
        ASSERT_EQ(heights.size(), 1);
        const int height = c.tab == 3 ? info.getWidget(InformationLayout_Title)->height() + info.FastTradePanel()->height()
                                      : CInformationWidget::kTabsHeight;
        EXPECT_EQ(heights.first().first().toInt(), height);
        if (c.path) {
            EXPECT_EQ(info.GetCustomWidget(InformationLayout_Content), info.WebView());
            EXPECT_EQ(QueryAt(m_first, c.path).value(0).second, QLatin1String(c.code));
            EXPECT_EQ(info.WebView()->CurrentPage(), c.tab);
        }
    }
    EXPECT_EQ(info.GetCustomWidget(InformationLayout_Content), info.RelatedContracts());
    EXPECT_TRUE(info.RelatedContracts()->isVisible());
}

// Links and PDFs the news page hands to the bridge: only first-party http(s) addresses
// reach the popup (one popup for all, 900 × 580, "资讯公告") or the system browser; each
// opened link is recorded as "contact_news" with the page's caption.
TEST_F(InformationTabsTest, BridgeLinksAndPdfsOpenOnlyFirstPartyWebPages)
{
    WidgetTest::UrlOpenProbe browser;
    const QStringList schemes = {"http", "https", "file", "javascript"};
    for (const QString& scheme : schemes)
        QDesktopServices::setUrlHandler(scheme, &browser, "open");
    const QString article = m_first.url(QStringLiteral("/article"));
    QUrl secure(m_first.url(QStringLiteral("/secure.pdf")));
    secure.setScheme(QStringLiteral("https"));
    const QString pdf = m_first.url(QStringLiteral("/notice.pdf"));
    const QStringList refused = {m_other.url(QStringLiteral("/article")), QStringLiteral("file:///etc/passwd"),
                                 QStringLiteral("javascript:alert(1)"), QStringLiteral("https://news.example/a")};
    QByteArray script;
    for (const QString& url : QStringList{refused.value(0), article, refused.value(1), refused.value(2), refused.value(3),
                                          secure.toString()})
        script += "bridge.callback(JSON.stringify({type: 0, data: {url: '" + url.toUtf8() + "'}}));\n";
    for (const QString& url : refused + QStringList{pdf, secure.toString()})
        script += "bridge.callback(JSON.stringify({type: 1, data: {url: '" + url.toUtf8() + "'}}));\n";
    ServeHtml(m_first, "/news", ChannelPage(script));

    Show("HKSE", "00700");
    {
        CStockDetailWebView view;
        ChannelProbe probe;
        view.page()->webChannel()->registerObject(QStringLiteral("probe"), &probe);
        view.LoadPage(0);
        ASSERT_TRUE(QTest::qWaitFor([&] { return probe.calls == 1; }, kWaitMs));

        CWebPopUp* popup = view.LinkPopup();
        EXPECT_TRUE(popup->isVisible());
        EXPECT_EQ(popup->property("theme").toString(), QStringLiteral("0")) << "the dark title strip of every window";
        EXPECT_EQ(popup->size(), QSize(CStockDetailWebView::kPopupWidth, CStockDetailWebView::kPopupHeight));
        int popups = 0;
        for (QWidget* top : QApplication::topLevelWidgets())
            popups += qobject_cast<CWebPopUp*>(top) && top->isVisible() ? 1 : 0;
        EXPECT_EQ(popups, 1) << "the second link reuses the popup";
        QStringList titles;
        for (QLabel* label : popup->findChildren<QLabel*>())
            titles << label->text();
        EXPECT_TRUE(titles.contains(QStringLiteral("资讯公告"))) << titles.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(WidgetTest::TakeEventTexts({"click_module", "click_URL", "contract"}),
                  QStringList({"contact_news:新闻:" + article + ":00700", "contact_news:新闻:" + secure.toString() + ":00700"}));
    }
    for (const QString& scheme : schemes)
        QDesktopServices::unsetUrlHandler(scheme);
    EXPECT_EQ(browser.opened, QList<QUrl>({QUrl(pdf), secure}));
}

// The handicap panel's 分析, 财务 and 简况 tabs show its web view with the page of the tab,
// and ask the main window to repaint its centre.
TEST_F(InformationTabsTest, TheHandicapsWebTabsShowTheirPages)
{
    CHandicapWindow panel;
    panel.resize(330, 700);
    panel.show();
    Show("HKSE", "00700");
    panel.SltUpdateInstrumentType(INSTRUMENT_HK);
    QSignalSpy refreshed(&panel, &CHandicapWindow::SigWebRefresh);
    const struct
    {
        int tab;
        const char* path;
        const char* symbol;
    } cases[] = {{1, "/main", "000700"}, {2, "/finance", "000700"}, {3, "/base", "00700"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        m_first.clearRequests();
        QTest::mouseClick(panel.TabBar()->Tab(c.tab), Qt::LeftButton);
        EXPECT_EQ(panel.GetCustomWidget(HandicapLayout_Content), panel.WebView());
        EXPECT_TRUE(panel.WebView()->isVisible());
        const Items query = QueryAt(m_first, c.path);
        EXPECT_TRUE(query.contains(qMakePair(QStringLiteral("symbol"), QLatin1String(c.symbol))));
    }
    EXPECT_EQ(refreshed.size(), 3);
    EXPECT_EQ(panel.findChild<QWidget*>(QStringLiteral("HandicapWebPlaceholder")), nullptr);
}

// The stock page holds the tabs in its information area; the placeholder is gone.
TEST_F(InformationTabsTest, TheStockPageHoldsTheTabsUnderTheChart)
{
    CStockDetailWindow page;
    page.resize(1000, 700);
    page.show();
    ASSERT_NE(page.Information(), nullptr);
    EXPECT_EQ(page.GetCustomWidget(StockDetailWindow::NewsRightBottom), page.Information());
    EXPECT_EQ(page.findChild<QWidget*>(QStringLiteral("StockInformationArea")), nullptr);
    Show("NASDAQ", "AAPL");
    emit CStepManager::GetInstance()->Signal_StepChange(PageConf{1, 0, 2, 2, 3, 5});
    EXPECT_EQ(page.getWidget(StockDetailWindow::NewsRightBottom)->height(), CInformationWidget::kTabsHeight);
    EXPECT_EQ(QueryAt(m_first, "/news").value(0).second, QStringLiteral("AAPL"));
}

} // namespace
