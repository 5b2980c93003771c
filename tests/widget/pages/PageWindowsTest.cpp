/*
 * Drives the leaderboard, live, complaint and disclaimer windows against test HTTP servers and
 * checks both the requests that arrived and what the windows did with the pages. The pages and
 * addresses a test needs are set up before the window that reads them is created. Scripts in the
 * served pages send commands through the bridge, and a probe object on the same web channel counts
 * calls, so the C++ side knows how far a script has run. Loads, titles and deletions happen in the
 * event loop, which is why results are mostly polled and not read at once.
 */
#include "CGlobalSignal.h"
#include "CGlobalVar.h"
#include "CMainWindow.h"
#include "CPCBullListManWnd.h"
#include "CPCLiveWnd.h"
#include "CStepManager.h"
#include "CTokenPage.h"
#include "CWebPageTitle.h"
#include "CWebPopUp.h"
#include "CWebView.h"
#include "ComplainDlg.h"
#include "DisclaimerMsg.h"
#include "UrlOpenProbe.h"
#include "WebFixture.h"

#include <QDesktopServices>
#include <QSignalSpy>
#include <QTest>
#include <QWebChannel>
#include <QWebEnginePage>

using KestTest::HttpRequestRecord;

namespace {

// Works on a copy because QByteArray::replace edits in place and the argument is const. The title
// lands right after the literal <head> tag; a page without that exact tag comes back unchanged.
QByteArray Titled(const QByteArray& page, const QByteArray& title)
{
    QByteArray html = page;
    return html.replace("<head>", "<head><title>" + title + "</title>");
}

// Compares the path exactly, without a query: a load of /bull?from=pc is found under "/bull". Each
// call scans the server's requests afresh, so it can be polled inside qWaitFor, and matches keep
// the order the server lists them in.
QList<HttpRequestRecord> At(const KestTest::HttpTestServer& server, const QByteArray& path)
{
    QList<HttpRequestRecord> found;
    for (const HttpRequestRecord& request : server.requests())
        if (request.path == path)
            found << request;
    return found;
}

class PageWindowsTest : public WebFixture
{
protected:
    // Call this before the window loads its page. A web channel client learns of the registered
    // objects when it initialises, so a probe added later would be unknown to the script. The page
    // must already have a channel.
    static void AddProbe(CWebView* view, ChannelProbe* probe)
    {
        view->page()->webChannel()->registerObject(QStringLiteral("probe"), probe);
    }
};

// The leaderboard page shows quotes and starts orders; the same page from a host that is
// not configured is ignored.
TEST_F(PageWindowsTest, LeaderboardCommandsReachTheStepsAndTheInstrumentOnlyFromItsOwnHost)
{
    // Type 6 appears four times and type 7 twice. All six show an instrument, but only the type 7
    // commands add an order, which gives the counts of 6 and 2 expected below.
    const QByteArray page = Titled(ChannelPage(R"js(
  bridge.callback('{"type": 6, "data": {"market": "HKSE", "symbol": "00700"}}');
  bridge.callback('{"type": 7, "data": {"market": "HKSE", "symbol": "00700", "future_type": "0"}}');
  bridge.callback('{"type": 6, "data": {"market": "HKEX", "symbol": "00700"}}');
  bridge.callback('{"type": 6, "data": {"market": "HKSE", "symbol": "700"}}');
  bridge.callback('{"type": 6, "data": {"market": "GEM", "symbol": "08001"}}');
  bridge.callback('{"type": 7, "data": {"market": "NASDAQ", "symbol": "GOOGLX", "future_type": ""}}');)js"),
                                   "牛人榜单");
    ServeHtml(m_first, "/bull", page);
    // The same bytes on both servers, so a different outcome can come only from the host.
    ServeHtml(m_other, "/bull", page);
    m_env->SetPages({{QStringLiteral("pc_bulllistman"), m_first.url(QStringLiteral("/bull?from=pc"))}});
    ASSERT_TRUE(m_env->LogIn(m_first, kToken));

    // The spy stores signal arguments as QVariant, so PageConf has to be known to the meta-type
    // system before the spy is created.
    qRegisterMetaType<PageConf>();
    CStepManager::GetInstance()->ResetStep();
    // The step manager is a singleton that keeps its step between tests. Were it already on page
    // type 1, the first command would cause no step change and the count of 1 below would fail.
    ASSERT_NE(CStepManager::GetInstance()->GetCurStep().pageType, 1);
    QSignalSpy steps(CStepManager::GetInstance(), &CStepManager::Signal_StepChange);
    QSignalSpy orders(CGlobalSignal::GetInstance(), &CGlobalSignal::Signal_FastTradeOrderAdd);
    QList<instrument_key> shown;
    // Declared after shown and therefore destroyed before it, which cuts the connection to the
    // singleton while the list captured by reference still exists.
    QObject context;
    QObject::connect(CGlobalVar::GetInstance(), &CGlobalVar::Singnal_ChangeInstrument, &context,
                     [&](const instrument_key& key) { shown << key; });

    // On the heap because the window deletes itself once closed; a stack object would be destroyed
    // twice. The QPointer turns null when that happens.
    auto* window = new CPCBullListManWnd;
    QPointer<CPCBullListManWnd> alive(window);
    EXPECT_EQ(window->objectName(), QStringLiteral("PCBullListManWnd"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("牛人榜"));
    ChannelProbe probe;
    AddProbe(window->View(), &probe);
    window->Show();
    // The checks that follow do not wait again: they rely on the probe being called after the six
    // commands of the page.
    ASSERT_TRUE(QTest::qWaitFor([&] { return probe.calls == 1; }, kWaitMs));

    const QList<HttpRequestRecord> loads = At(m_first, "/bull");
    ASSERT_EQ(loads.size(), 1);
    // The query already in the configured address stays first and the token is appended as a
    // further item.
    EXPECT_EQ(loads[0].formItems(),
              (QList<QPair<QString, QString>>{{"from", "pc"}, {"token", QString::fromLatin1(kToken)}}));
    // On HKSE and GEM a five-digit symbol loses its leading zero: "00700" becomes "0700" and
    // "08001" becomes "8001". "700" is not padded, and HKEX and NASDAQ symbols pass unchanged.
    EXPECT_EQ(shown, (QList<instrument_key>{{"HKSE", "0700", ""},
                                            {"HKSE", "0700", ""},
                                            {"HKEX", "00700", ""},
                                            {"HKSE", "700", ""},
                                            {"GEM", "8001", ""},
                                            {"NASDAQ", "GOOGLX", ""}}));
    ASSERT_EQ(steps.count(), 1) << "a stock page already shown gets no second step";
    EXPECT_EQ(steps.first().first().value<PageConf>(), (PageConf{1, 0, 2, 2, 3, 5}));
    EXPECT_EQ(orders.count(), 2);
    // The page title is one character longer than the window's initial title, so a match shows
    // that the text came from the page.
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->Title()->Text() == QStringLiteral("牛人榜单"); }, kWaitMs));

    // Bare addresses do not name the window.
    emit window->View()->titleChanged(QStringLiteral("www.kest.com/bull"));
    // Read straight after the emit, without a wait, so the title must be updated by a directly
    // connected slot.
    EXPECT_EQ(window->Title()->Text(), QStringLiteral("牛人榜单"));
    emit window->View()->titleChanged(QStringLiteral("牛人榜·周榜"));
    EXPECT_EQ(window->Title()->Text(), QStringLiteral("牛人榜·周榜"));

    // The view is led to the same page on a host that is not configured.
    CStepManager::GetInstance()->ResetStep();
    // The reset above takes the step off the stock page again. Without it a command that was
    // followed would cause no step change either, and the step count could not reveal it.
    window->View()->load(QUrl(m_other.url(QStringLiteral("/bull"))));
    // The second probe call proves that the page ran and reached the channel here too, so
    // unchanged counts mean ignored commands and not a failed load.
    ASSERT_TRUE(QTest::qWaitFor([&] { return probe.calls == 2; }, kWaitMs));
    QTest::qWait(200); // its commands are not followed
    EXPECT_EQ(shown.size(), 6);
    EXPECT_EQ(steps.count(), 1);
    EXPECT_EQ(orders.count(), 2);

    window->close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return alive.isNull(); }, 5000)) << "the window deletes itself when closed";
}

// The live page's addresses open in the window's popup, web pages only.
TEST_F(PageWindowsTest, LivePageOpensWebPagesInItsPopupAndNeverAFile)
{
    // Receives http, https and file addresses handed to the desktop, so an address leaving the
    // application is recorded and no real browser starts. The slot is looked up by the name
    // "open".
    WidgetTest::UrlOpenProbe outside;
    for (const char* scheme : {"http", "https", "file"})
        QDesktopServices::setUrlHandler(QLatin1String(scheme), &outside, "open");
    ServeHtml(m_first, "/news", "<!DOCTYPE html><html><head><title>news</title></head><body>news</body></html>");
    const QByteArray news = m_first.url(QStringLiteral("/news?id=7")).toUtf8();
    // The explicit probe call splits the script in two: one call means both refused addresses were
    // sent, two mean the news address was sent as well.
    ServeHtml(m_first, "/live", ChannelPage(R"js(
  bridge.callback('{"type": 0, "data": {"url": "file:///etc/passwd"}}');
  bridge.callback('{"type": 0, "data": {"url": "javascript:alert(1)"}}');
  probe.done();
  bridge.callback('{"type": 0, "data": {"url": ")js" + news + R"js("}}');)js"));
    // No page address is configured in this test; the live window gets to /live on m_first through
    // the login alone.
    ASSERT_TRUE(m_env->LogIn(m_first, kToken));

    CPCLiveWnd window;
    EXPECT_EQ(window.objectName(), QStringLiteral("PCLiveWnd"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Kest视角"));
    CWebView* popupView = window.Popup()->findChild<CWebView*>();
    ASSERT_NE(popupView, nullptr);
    // The popup's view exists before anything is opened, so the spy sees its loads from the start.
    // The final count of 1 therefore also shows that the refused addresses never began to load.
    QSignalSpy popupLoads(popupView, &QWebEngineView::loadStarted);
    ChannelProbe probe;
    AddProbe(window.View(), &probe);
    window.Show();

    ASSERT_TRUE(QTest::qWaitFor([&] { return probe.calls == 1; }, kWaitMs));
    EXPECT_TRUE(window.Popup()->isHidden()) << "refused addresses open nothing";
    ASSERT_TRUE(QTest::qWaitFor([&] { return probe.calls == 2; }, kWaitMs));
    EXPECT_TRUE(window.Popup()->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return At(m_first, "/news").size() == 1; }, kWaitMs));
    EXPECT_TRUE(QTest::qWaitFor([&] { return popupView->url() == QUrl(QString::fromUtf8(news)); }, kWaitMs))
        << popupView->url().toString().toStdString();
    EXPECT_EQ(popupLoads.count(), 1);
    EXPECT_TRUE(outside.opened.isEmpty());
    // URL handlers are process-wide and these point to a local object, so they are removed before
    // it goes out of scope.
    for (const char* scheme : {"http", "https", "file"})
        QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
}

TEST_F(PageWindowsTest, ComplaintPageCarriesTheTokenAndTheAgentAsQueryItems)
{
    ServeHtml(m_first, "/complain", "<!DOCTYPE html><html><body>complain</body></html>");
    m_env->SetPages({{QStringLiteral("complain"), m_first.url(QStringLiteral("/complain?from=menu"))}});
    // Characters that would add or change query items if the token went in as text.
    const QByteArray token = "a+b&agent=x%e f#g";
    ASSERT_TRUE(m_env->LogIn(m_first, token));

    ComplainDlg dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("建议/投诉"));
    EXPECT_EQ(dialog.size(), QSize(640, 480));
    dialog.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return At(m_first, "/complain").size() == 1; }, kWaitMs));
    // The token has to come back whole as one item. Pasted in as text, its "&agent=x" would start
    // a second agent item and its "#" would cut off everything after it, the real agent included.
    EXPECT_EQ(At(m_first, "/complain")[0].formItems(),
              (QList<QPair<QString, QString>>{{"from", "menu"}, {"token", QString::fromLatin1(token)}, {"agent", "pc"}}));

    // With no login the token is empty and the agent still follows.
    m_env.reset();
    // The old environment is destroyed first. A plain assignment would build the new one while the
    // old still existed and run the old one's destructor afterwards.
    m_env = std::make_unique<KestPluginTest::PluginTestEnv>();
    m_env->SetPages({{QStringLiteral("complain"), m_first.url(QStringLiteral("/complain"))}});
    ComplainDlg anonymous;
    anonymous.show();
    // The server outlives the environment and still holds the first dialog's request, so the
    // anonymous one is the second, at index 1.
    ASSERT_TRUE(QTest::qWaitFor([&] { return At(m_first, "/complain").size() == 2; }, kWaitMs));
    EXPECT_EQ(At(m_first, "/complain")[1].formItems(), (QList<QPair<QString, QString>>{{"token", ""}, {"agent", "pc"}}));
}

// Three unusable addresses must load nothing; the real address at the end is the control that
// shows the dialog does load when it may.
TEST_F(PageWindowsTest, DisclaimerLoadsOnlyAWebAddress)
{
    ServeHtml(m_first, "/disclaimer", "<!DOCTYPE html><html><body>disclaimer</body></html>");
    for (const QString& address : {QStringLiteral("not an address"), QStringLiteral("file:///etc/passwd"), QString()}) {
        m_env->SetPages({{QStringLiteral("disclaimer"), address}});
        QPointer<DisclaimerMsg> dialog = new DisclaimerMsg;
        dialog->show();
        QTest::qWait(100); // nothing is loaded

        // A view that has loaded nothing has an empty url, so this catches a load attempt that
        // never reached the test server, such as the file address.
        EXPECT_TRUE(dialog->findChild<CWebView*>()->url().isEmpty()) << address.toStdString();
        dialog->close();
        EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.isNull(); }, 5000)) << "deletes itself when closed";
    }
    m_env->SetPages({{QStringLiteral("disclaimer"), m_first.url(QStringLiteral("/disclaimer"))}});
    DisclaimerMsg* dialog = new DisclaimerMsg;
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("免责声明"));
    dialog->show();
    EXPECT_TRUE(QTest::qWaitFor([&] { return At(m_first, "/disclaimer").size() == 1; }, kWaitMs));
    dialog->close();
}

// An address the token may not travel to leaves the page area saying why, not blank.
TEST_F(PageWindowsTest, LiveAndLeaderboardShowWhyARefusedAddressIsNotOpened)
{
    // A token must exist for the later check on the view's url to mean anything; without a login
    // there would be none to find.
    ASSERT_TRUE(m_env->LogIn(m_first, kToken));
    struct Case
    {
        const char* name;
        QString address;
        QString shown;
    };
    // The first address lies in a block reserved for documentation, so it names no real machine.
    // An unsuitable address and a missing one have different messages.
    const Case cases[] = {
        {"plain http to another machine", QStringLiteral("http://192.0.2.7/page"), CTokenPage::UnsafeAddressText()},
        {"not a web address", QStringLiteral("file:///etc/passwd"), CTokenPage::UnsafeAddressText()},
        {"no address", QString(), CTokenPage::NoAddressText()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_env->SetPages({{QStringLiteral("pc_live"), c.address}, {QStringLiteral("pc_bulllistman"), c.address}});
        CPCLiveWnd live;
        CPCBullListManWnd leaderboard;
        // The casts give the two window types the common base that the initializer list needs.
        for (CWebPageWnd* window : {static_cast<CWebPageWnd*>(&live), static_cast<CWebPageWnd*>(&leaderboard)}) {
            SCOPED_TRACE(window->objectName().toStdString());
            // Created before Show starts the load, so that loadFinished cannot be missed.
            QSignalSpy loaded(window->View(), &QWebEngineView::loadFinished);
            window->Show();
            ASSERT_TRUE(loaded.wait(kWaitMs));
            EXPECT_TRUE(window->isVisible());
            EXPECT_FALSE(window->View()->url().toString().contains(QLatin1String(kToken)));
            EXPECT_EQ(PageText(*window->View()), c.shown);
            // The message page must not rename the window: its caption settles on the window's own
            // title.
            EXPECT_TRUE(QTest::qWaitFor([&] { return window->Title()->Text() == window->windowTitle(); }, 5000))
                << window->Title()->Text().toStdString();
        }
    }
}

// Hidden widgets also appear among the top-level widgets, so visibility is tested as well as the
// name.
QList<QWidget*> Visible(const char* objectName)
{
    QList<QWidget*> found;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QLatin1String(objectName) && widget->isVisible())
            found << widget;
    return found;
}

// The main window makes the window when none is open and afterwards reloads that one.
TEST_F(PageWindowsTest, TheMainWindowOpensEachPageWindowOnce)
{
    ServeHtml(m_first, "/bull", "<!DOCTYPE html><html><body>bull</body></html>");
    ServeHtml(m_first, "/live", "<!DOCTYPE html><html><body>live</body></html>");
    m_env->SetPages({{QStringLiteral("pc_bulllistman"), m_first.url(QStringLiteral("/bull"))}});
    ASSERT_TRUE(m_env->LogIn(m_first, kToken));
    CMainWindow main(nullptr, CMainWindow::Tray::Unavailable);
    struct Case
    {
        const char* name;
        QByteArray path;
        std::function<void()> open;
    };
    const Case cases[] = {{"PCLiveWnd", "/live", [&] { main.showLiveWnd(); }},
                          {"PCBullListManWnd", "/bull", [&] { main.showBullListManWnd(); }}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Visible(c.name).isEmpty());
        c.open();
        ASSERT_EQ(Visible(c.name).size(), 1);
        QPointer<QWidget> window = Visible(c.name).first();
        // The first request is awaited before the second open, so that a second request can only
        // be the reload.
        EXPECT_TRUE(QTest::qWaitFor([&] { return At(m_first, c.path).size() == 1; }, kWaitMs));
        c.open();
        // Comparing pointers shows that it is the same window, not merely that there is again just
        // one.
        EXPECT_EQ(Visible(c.name), QList<QWidget*>{window.data()});
        EXPECT_TRUE(QTest::qWaitFor([&] { return At(m_first, c.path).size() == 2; }, kWaitMs)) << "reloaded";
        window->close();
        EXPECT_TRUE(QTest::qWaitFor([&] { return window.isNull(); }, 5000));
    }
}

} // namespace
