/*
 * Drives the web views with pages from two test servers, m_first as the first party and m_other as
 * a foreign host, and checks what reaches the program and the network. The bridge tests run a
 * table of commands in a page and compare the signals that come out. The token tests install a
 * request interceptor on the shared default profile, submit forms and scripts, and compare the
 * sorted list of requests that both servers received. The other tests replace the desktop's URL
 * handlers or look at a view's own set-up. Handlers and interceptors are process-wide, so they are
 * taken back before the local objects behind them go.
 */
#include "CMessageBox.h"
#include "CWebConnct.h"
#include "CWebPopUp.h"
#include "CWebView.h"
#include "LogRecorder.h"
#include "WebFixture.h"
#include "WebUrlRequesInterceptor.h"
#include "WebViewSTLogin.h"

#include <QApplication>
#include <QDesktopServices>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineProfile>

#include <gtest/gtest.h>

namespace {

using KestTest::HttpReply;
using KestTest::HttpRequestRecord;
using KestTest::HttpTestServer;

// Every signal of a bridge, in the order they came, as "signal:arguments".
class BridgeLog
{
public:
    // The lambdas hold `this` and are connected without a context object, so the connections last
    // as long as the bridge. The log must therefore not be moved, and the bridge must not emit
    // once the log is gone.
    explicit BridgeLog(CWebConnct* bridge)
    {
        QObject::connect(bridge, &CWebConnct::Signal_Url_Change, [this](const QString& url) { add("url", {url}); });
        QObject::connect(bridge, &CWebConnct::Signal_Open_Pdf_File, [this](const QString& url) { add("pdf", {url}); });
        QObject::connect(bridge, &CWebConnct::Signal_Login_Result,
                         [this](bool ok) { add("login", {ok ? QStringLiteral("true") : QStringLiteral("false")}); });
        QObject::connect(bridge, &CWebConnct::Signal_BullListManQuote,
                         [this](const QString& market, const QString& symbol) { add("quote", {market, symbol}); });
        QObject::connect(bridge, &CWebConnct::Signal_BullListManAddOrder,
                         [this](const QString& market, const QString& symbol, const QString& type) {
                             add("order", {market, symbol, type});
                         });
    }
    QStringList entries;

private:
    void add(const char* name, const QStringList& args)
    {
        // For example, add("order", {"HKEX", "00700", "2"}) appends "order:HKEX|00700|2", the form
        // used in the table below.
        entries.append(QLatin1String(name) + QLatin1Char(':') + args.join(QLatin1Char('|')));
    }
};

// One command as the page sends it, and the log entry it must cause.
struct BridgeCase
{
    const char* command;
    const char* signal; // nullptr: nothing is emitted
};

// The order counts, since the entries are compared as one list. The rows pin down the edge cases:
// a type given as text or as a fraction ends up as a url signal, so "3" as text differs from the
// number 3, which means a login result. A login without a code counts as false, but without a data
// object nothing is emitted. Quotes and orders need each of their fields.
const BridgeCase kBridgeCases[] = {
    {"not json", nullptr},
    {R"([{"type": 0, "data": {"url": "u"}}])", nullptr},
    {R"({"data": {"url": "u"}})", nullptr},
    {R"({"type": 0, "data": {"url": "u"}})", "url:u"},
    {R"({"type": "3", "data": {"url": "text type"}})", "url:text type"},
    {R"({"type": 1.5, "data": {"url": "fraction"}})", "url:fraction"},
    {R"({"type": 0, "data": {"link": "u"}})", nullptr},
    {R"({"type": 0, "data": "not an object"})", nullptr},
    {R"({"type": 1, "data": {"url": "https://kest.example/a.pdf"}})", "pdf:https://kest.example/a.pdf"},
    {R"({"type": 3})", nullptr},
    {R"({"type": 3, "data": {}})", "login:false"},
    {R"({"type": 3, "data": {"code": 1}})", "login:true"},
    {R"({"type": 3, "data": {"code": 0}})", "login:false"},
    {R"({"type": 6, "data": {"market": "US", "symbol": "AAPL"}})", "quote:US|AAPL"},
    {R"({"type": 6, "data": {"market": "US"}})", nullptr},
    {R"({"type": 7, "data": {"market": "HKEX", "symbol": "00700"}})", nullptr},
    {R"({"type": 7, "data": {"market": "HKEX", "symbol": "00700", "future_type": "2"}})", "order:HKEX|00700|2"},
    {R"({"type": 2, "data": {"url": "u"}})", nullptr},
};

// Calls bridge.callback with every case, in order.
QByteArray CallEveryCase()
{
    // The commands are put into the array as strings, not as parsed JSON, so that malformed ones
    // such as "not json" also reach the bridge unchanged.
    QJsonArray commands;
    for (const BridgeCase& c : kBridgeCases)
        commands.append(QString::fromUtf8(c.command));
    // A JSON array is also a valid JavaScript literal, and toJson escapes the quotes inside the
    // commands, so the text can be pasted straight into the script.
    return "var commands = " + QJsonDocument(commands).toJson(QJsonDocument::Compact)
        + ";\n  commands.forEach(function (c) { bridge.callback(c); });";
}

// Adds two helpers to the fixture: SeenRequests turns the traffic of both servers into comparable
// text, and RunBridgePage plays a script against a fresh bridge and returns the signals it caused.
class WebViewTest : public WebFixture
{
protected:
    // The requests both servers got, sorted, as "first|other METHOD /path token=… agent=…",
    // without the channel script, icons and the login.
    QStringList SeenRequests() const
    {
        QStringList seen;
        for (const auto* server : {&m_first, &m_other}) {
            for (const HttpRequestRecord& r : server->requests()) {
                // These requests come from the page set-up, the browser or the login and would
                // only add noise to the expected lists.
                if (r.path == "/qwebchannel.js" || r.path == "/favicon.ico" || r.path == "/user/login")
                    continue;
                // The five values go in with a single arg call, so a sequence such as %20 in a
                // path is not taken for a placeholder. A request without the headers reads "token=
                // agent=".
                seen.append(QStringLiteral("%1 %2 %3 token=%4 agent=%5")
                                .arg(server == &m_first ? "first" : "other", QString::fromLatin1(r.method),
                                     QString::fromLatin1(r.path), QString::fromLatin1(r.header("Token")),
                                     QString::fromLatin1(r.header("Agent"))));
            }
        }
        // Frames and scripts load side by side, so their arrival order is not fixed. Sorting puts
        // "first" before "other" and GET before POST.
        seen.sort();
        return seen;
    }

    // Loads the page into a view with a bridge and the probe, and waits for probe.done().
    QStringList RunBridgePage(HttpTestServer& server, const QByteArray& script)
    {
        ServeHtml(server, "/bridge", ChannelPage(script));
        CWebView view;
        auto* bridge = new CWebConnct(&view);
        view.RegisterJsCallBack(bridge);
        ChannelProbe probe;
        // The page has no channel until RegisterJsCallBack has made one, so this has to follow
        // that call. Both objects are registered before the load, so the page finds them when it
        // connects.
        view.page()->webChannel()->registerObject(QStringLiteral("probe"), &probe);
        BridgeLog signals_(bridge);
        view.resize(300, 200);
        view.show();
        EXPECT_TRUE(Load(view, server.url(QStringLiteral("/bridge"))));
        // The page's calls arrive asynchronously while this wait runs the event loop, so the
        // entries may be read only after the probe was called.
        EXPECT_TRUE(QTest::qWaitFor([&] { return probe.calls == 1; }, kWaitMs)) << "the page never finished";
        return signals_.entries;
    }
};

TEST_F(WebViewTest, FirstPartyPageCommandsBecomeSignalsInOrder)
{
    QStringList expected;
    for (const BridgeCase& c : kBridgeCases) {
        // The expectation is built from the same table as the script, so a new row needs no other
        // change in this test. Rows with a null signal must leave no trace in the list.
        if (c.signal)
            expected.append(QString::fromUtf8(c.signal));
    }
    KestTest::LogRecorder log;
    EXPECT_EQ(RunBridgePage(m_first, CallEveryCase()), expected);

    // The log names the type of each command, never its text.
    const QStringList debug = log.Messages(QtDebugMsg).filter(QStringLiteral("------callback"));
    // One log line is expected per command, including the refused ones. No row has the type -1, so
    // the entry with type=-1 has to come from a command whose type could not be read.
    EXPECT_EQ(debug.size(), static_cast<int>(std::size(kBridgeCases)));
    EXPECT_TRUE(debug.filter(QStringLiteral("AAPL")).isEmpty());
    EXPECT_TRUE(debug.contains(QStringLiteral("------callback type=-1")));
    EXPECT_TRUE(debug.contains(QStringLiteral("------callback type=7")));
}

TEST_F(WebViewTest, CommandsOfAPageOnAnotherHostAreIgnored)
{
    KestTest::LogRecorder log;
    // The same script runs to its end here too, since RunBridgePage also waits for the probe. The
    // empty list thus means refused commands and not a page that failed to run.
    EXPECT_EQ(RunBridgePage(m_other, CallEveryCase()), QStringList());
    EXPECT_FALSE(log.Messages(QtWarningMsg).filter(QStringLiteral("not first party")).isEmpty());
}

// Submits forms to both hosts and through redirects, sends one script request beside them, then
// compares everything the servers saw. The token may appear on form posts to the first party,
// including one redirected within that host, and nowhere else.
TEST_F(WebViewTest, TokenHeadersGoOnlyWithFirstPartyPostsAndNeverFollowARedirectAway)
{
    // The login comes first so that there is a token which could leak. Its own request is left out
    // by SeenRequests.
    ASSERT_TRUE(m_env->LogIn(m_first, kToken));
    m_first.route("POST", "/post", HttpReply::json("{}"));
    m_first.route("GET", "/get", HttpReply::json("{}"));
    m_first.route("POST", "/xhr", HttpReply::json("{}"));
    m_other.route("POST", "/post", HttpReply::json("{}"));
    m_other.route("GET", "/get", HttpReply::json("{}"));
    // The status matters: a browser repeats the same method and body after a 307, but turns a POST
    // into a GET after a 302. Both ways of leading a post to another host are therefore tried.
    const auto redirect = [](int status, const QString& to) {
        HttpReply reply;
        reply.status = status;
        reply.headers.append(qMakePair(QByteArray("Location"), to.toUtf8()));
        return reply;
    };
    m_first.route("POST", "/away307", redirect(307, m_other.url(QStringLiteral("/landing307"))));
    m_first.route("POST", "/away302", redirect(302, m_other.url(QStringLiteral("/landing302"))));
    m_first.route("POST", "/stay307", redirect(307, m_first.url(QStringLiteral("/landing"))));
    m_first.route("POST", "/landing", HttpReply::json("{}"));
    m_first.route("GET", "/bounce", redirect(302, m_other.url(QStringLiteral("/afterwards"))));
    ServeHtml(m_other, "/afterwards", "<!DOCTYPE html><html><body>elsewhere</body></html>");

    const QByteArray first = m_first.baseUrl().toUtf8();
    const QByteArray other = m_other.baseUrl().toUtf8();
    struct Form
    {
        const char* method;
        QByteArray action;
    };
    // The position in this array is also the number of the form and of its frame.
    const Form forms[] = {
        {"post", first + "/post"},    {"post", other + "/post"},      {"get", first + "/get"},
        {"get", other + "/get"},      {"post", first + "/away307"},   {"post", first + "/away302"},
        {"post", first + "/stay307"},
    };
    QByteArray html = "<!DOCTYPE html><html><body>";
    // Each form targets a frame of its own, so the submissions do not replace each other or the
    // page that sends them. For i = 2 this gives form2, which sends n=2 by GET to the first
    // server's /get and shows the answer in f2.
    for (std::size_t i = 0; i < std::size(forms); ++i) {
        const QByteArray n = QByteArray::number(static_cast<int>(i));
        html += "<iframe name=\"f" + n + "\"></iframe><form id=\"form" + n + "\" method=\"" + forms[i].method
            + "\" action=\"" + forms[i].action + "\" target=\"f" + n + "\"><input name=\"n\" value=\"" + n
            + "\"></form>";
    }
    html += "<script>window.onload = function () {"
            "  for (var i = 0; i < " + QByteArray::number(static_cast<int>(std::size(forms))) + "; ++i)"
            "    document.getElementById('form' + i).submit();"
            "  var x = new XMLHttpRequest(); x.open('POST', '/xhr');"
            "  x.setRequestHeader('Content-Type', 'application/x-www-form-urlencoded'); x.send('n=xhr');"
            "};</script></body></html>";
    ServeHtml(m_first, "/forms", html);

    WebUrlRequesInterceptor interceptor;
    // The profile does not take ownership of the interceptor. It is a local object, so it is taken
    // off again below, after the inner block has destroyed the view.
    QWebEngineProfile::defaultProfile()->setUrlRequestInterceptor(&interceptor);
    KestTest::LogRecorder log;
    {
        CWebView view;
        view.resize(300, 200);
        view.show();
        ASSERT_TRUE(Load(view, m_first.url(QStringLiteral("/forms"))));
        // Method and path must both match: a GET for /post does not count as the awaited POST.
        const auto arrived = [](const HttpTestServer& server, const QByteArray& method, const QByteArray& path) {
            for (const HttpRequestRecord& r : server.requests()) {
                if (r.method == method && r.path == path)
                    return true;
            }
            return false;
        };
        // The frames finish in no fixed order, so the wait is for the whole set. /stay307 needs no
        // check of its own, because its redirect is what leads to /landing. The two refusals are
        // those of /away307 and /away302.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                return arrived(m_first, "POST", "/post") && arrived(m_first, "GET", "/get")
                    && arrived(m_first, "POST", "/xhr") && arrived(m_first, "POST", "/landing")
                    && arrived(m_first, "POST", "/away307") && arrived(m_first, "POST", "/away302")
                    && arrived(m_other, "POST", "/post") && arrived(m_other, "GET", "/get")
                    && log.Messages(QtWarningMsg).filter(QStringLiteral("refused a redirect")).size() == 2;
            },
            kWaitMs));

        // A new document in the main frame ends the hold: a plain link may lead away again.
        ASSERT_TRUE(Load(view, m_first.url(QStringLiteral("/bounce"))));
        // After a redirect the view reports the final address, so this shows that the redirect
        // away was followed this time.
        EXPECT_EQ(view.url(), QUrl(m_other.url(QStringLiteral("/afterwards"))));
    }
    QWebEngineProfile::defaultProfile()->setUrlRequestInterceptor(nullptr);

    // The whole list is compared, so what is absent counts as well: neither /landing307 nor
    // /landing302 may show up at the other host. /landing has the token because its redirect
    // stayed on the first host.
    EXPECT_EQ(SeenRequests(), QStringList({
                        "first GET /bounce token= agent=",
                        "first GET /forms token= agent=",
                        "first GET /get token= agent=",
                        "first POST /away302 token=tk-7Qa.9_z agent=pc_client",
                        "first POST /away307 token=tk-7Qa.9_z agent=pc_client",
                        "first POST /landing token=tk-7Qa.9_z agent=pc_client",
                        "first POST /post token=tk-7Qa.9_z agent=pc_client",
                        "first POST /stay307 token=tk-7Qa.9_z agent=pc_client",
                        "first POST /xhr token= agent=",
                        "other GET /afterwards token= agent=",
                        "other GET /get token= agent=",
                        "other POST /post token= agent=",
                    }));
    // The log names where a redirect was refused, never the token.
    EXPECT_TRUE(log.Messages().filter(QLatin1String(kToken)).isEmpty());
}

// Records the addresses the desktop's handler is asked to open.
class OpenedUrls : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    // This has to remain a slot named "open", since QDesktopServices invokes it by that name.
    void open(const QUrl& url) { urls.append(url); }
};

TEST_F(WebViewTest, PopupOpensOnlyWebAddressesOutside)
{
    OpenedUrls opened;
    // Every scheme used by the page below gets a handler, so an address that should have been
    // refused would be recorded here and not start a program on the desktop.
    const QStringList schemes = {"http", "https", "file", "javascript", "mailto", "ftp"};
    for (const QString& scheme : schemes)
        QDesktopServices::setUrlHandler(scheme, &opened, "open");

    // Seven commands: the file, javascript, ftp, mailto and empty addresses are to be refused, and
    // the https and http ones opened. Types 0 and 1 both occur among the refused and the opened,
    // so the rule must hold for either signal.
    ServeHtml(m_first, "/popup", ChannelPage(R"js(
        bridge.callback('{"type": 0, "data": {"url": "file:///etc/passwd"}}');
        bridge.callback('{"type": 0, "data": {"url": "javascript:alert(1)"}}');
        bridge.callback('{"type": 1, "data": {"url": "ftp://kest.example/report.pdf"}}');
        bridge.callback('{"type": 0, "data": {"url": "mailto:help@kest.example"}}');
        bridge.callback('{"type": 0, "data": {"url": "https://news.example/item?id=7"}}');
        bridge.callback('{"type": 1, "data": {"url": "http://127.0.0.1:1/report.pdf"}}');
        bridge.callback('{"type": 0, "data": {"url": ""}}');)js"));
    KestTest::LogRecorder log;
    {
        CWebPopUp popup(nullptr, true);
        // The popup has already set up its own view and bridge. The test only adds the probe to
        // that existing channel, before the page is loaded.
        auto* view = popup.findChild<CWebView*>();
        ASSERT_NE(view, nullptr);
        ChannelProbe probe;
        view->page()->webChannel()->registerObject(QStringLiteral("probe"), &probe);
        popup.resize(400, 300);
        popup.show();
        popup.ChangeUrl(m_first.url(QStringLiteral("/popup")));
        EXPECT_TRUE(QTest::qWaitFor([&] { return probe.calls == 1; }, kWaitMs));
    }
    // The handlers point to the local `opened`, so they are removed before it goes out of scope.
    // This comes ahead of the checks.
    for (const QString& scheme : schemes)
        QDesktopServices::unsetUrlHandler(scheme);

    EXPECT_EQ(opened.urls, QList<QUrl>({QUrl("https://news.example/item?id=7"), QUrl("http://127.0.0.1:1/report.pdf")}));
    // Seven commands less the two that were opened leave five warnings.
    EXPECT_EQ(log.Messages(QtWarningMsg).filter(QStringLiteral("not a web page, nothing opened")).size(), 5);
    EXPECT_TRUE(log.Messages().filter(QStringLiteral("passwd")).isEmpty());
    // Refusals are told in boxes: those that did not go with the popup are closed.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (qobject_cast<CMessageBox*>(widget))
            widget->close();
}

// A page that asks for a new window must get its document loaded into the same view, with one
// change of address reported.
TEST_F(WebViewTest, LoginViewKeepsANewWindowInItself)
{
    ServeHtml(m_first, "/login", "<!DOCTYPE html><html><body>login</body></html>");
    ServeHtml(m_first, "/opened", "<!DOCTYPE html><html><body>opened</body></html>");
    WebViewSTLogin view;
    view.resize(300, 200);
    view.show();
    ASSERT_TRUE(Load(view, m_first.url(QStringLiteral("/login"))));

    // Both spies are made after the first load, so what they count belongs to the window.open call
    // alone.
    QSignalSpy changed(&view, &WebViewSTLogin::sig_UrlChange);
    QSignalSpy finished(&view, &QWebEngineView::loadFinished);
    view.page()->runJavaScript(QStringLiteral("window.open('/opened', '_blank');"));
    ASSERT_TRUE(finished.wait(kWaitMs));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(view.url(), QUrl(m_first.url(QStringLiteral("/opened"))));
    EXPECT_EQ(view.page()->backgroundColor(), QColor(Qt::black));
}

// Needs neither server nor login, so it runs without the fixture. It also fixes that registering a
// second bridge replaces the object named "bridge" but keeps the channel, which other objects may
// already be registered on.
TEST(CWebViewSetUp, FramelessTransparentWithoutContextMenuAndOneChannel)
{
    CWebView view;
    EXPECT_TRUE(view.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(view.contextMenuPolicy(), Qt::NoContextMenu);
    EXPECT_EQ(view.page()->backgroundColor(), QColor(Qt::transparent));
    EXPECT_EQ(view.page()->webChannel(), nullptr);

    CWebConnct first;
    CWebConnct second;
    view.RegisterJsCallBack(&first);
    QWebChannel* channel = view.page()->webChannel();
    ASSERT_NE(channel, nullptr);
    view.RegisterJsCallBack(&second);
    EXPECT_EQ(view.page()->webChannel(), channel);
    EXPECT_EQ(channel->registeredObjects().value(QStringLiteral("bridge")), &second);
}

} // namespace

#include "WebViewTest.moc"


// The engine follows a script request's redirect before any interceptor can stop it, keeping
// the headers, and how soon depends on the load: script requests (XHR, fetch, beacons) carry
// no token even to a first-party host, so a first-party redirect to another host that consents
// to cross-origin requests hands nothing on, however fast the engine is.
TEST_F(WebViewTest, ScriptPostsRedirectedToAnotherHostCarryNoToken)
{
    ASSERT_TRUE(m_env->LogIn(m_first, kToken));
    // As in the form test, 307 keeps the POST while 302 leads to a GET. That is why /fetch is
    // expected as a GET further down.
    const auto redirect = [](int status, const QString& to) {
        HttpReply reply;
        reply.status = status;
        reply.headers.append(qMakePair(QByteArray("Location"), to.toUtf8()));
        return reply;
    };
    // A host that lets any page send anything.
    HttpReply open = HttpReply::json("{}");
    // With these headers the engine lets a page of another origin send its requests here and read
    // the answers, so a missing token cannot be put down to a request blocked by the cross-origin
    // rules.
    open.headers.append(qMakePair(QByteArray("Access-Control-Allow-Origin"), QByteArray("*")));
    open.headers.append(qMakePair(QByteArray("Access-Control-Allow-Headers"), QByteArray("*")));
    open.headers.append(qMakePair(QByteArray("Access-Control-Allow-Methods"), QByteArray("GET, POST")));
    // OPTIONS is there for the preflight an engine may send ahead of a cross-origin request, and
    // GET is needed for the redirected fetch as well as for the plain reads.
    for (const char* path : {"/before", "/xhr", "/fetch", "/beacon", "/after", "/reloaded"}) {
        for (const char* method : {"OPTIONS", "GET", "POST"})
            m_other.route(method, path, open);
    }
    m_first.route("POST", "/xhr307", redirect(307, m_other.url(QStringLiteral("/xhr"))));
    m_first.route("POST", "/fetch302", redirect(302, m_other.url(QStringLiteral("/fetch"))));
    m_first.route("POST", "/beacon307", redirect(307, m_other.url(QStringLiteral("/beacon"))));
    const QByteArray other = m_other.baseUrl().toUtf8();
    // sessionStorage survives a reload, so the first load runs the long chain and the second one
    // requests only /reloaded. Within the chain, /before comes first, then the beacon and both
    // redirected posts, then /after. onloadend fires on failure as well as on success, and the
    // fetch has a catch, so a refused request does not stop the chain before the title is set to
    // 'done'.
    ServeHtml(m_first, "/scripts", "<!DOCTYPE html><html><body><script>\n"
        "function xhr(method, url) { return new Promise(function (done) {\n"
        "  var x = new XMLHttpRequest(); x.open(method, url); x.onloadend = done; x.send('n=1'); }); }\n"
        "if (sessionStorage.getItem('sent')) {\n"
        "  xhr('GET', '" + other + "/reloaded').then(function () { document.title = 'reloaded'; });\n"
        "} else {\n"
        "  sessionStorage.setItem('sent', '1');\n"
        "  xhr('GET', '" + other + "/before').then(function () {\n"
        "    navigator.sendBeacon('/beacon307', 'n=2');\n"
        "    return Promise.all([xhr('POST', '/xhr307'),\n"
        "                        fetch('/fetch302', {method: 'POST', body: 'n=3'}).catch(function () {})]);\n"
        "  }).then(function () { return xhr('POST', '" + other + "/after'); })\n"
        "    .then(function () { document.title = 'done'; });\n"
        "}\n"
        "</script></body></html>");

    WebUrlRequesInterceptor interceptor;
    QWebEngineProfile::defaultProfile()->setUrlRequestInterceptor(&interceptor);
    KestTest::LogRecorder log;
    {
        CWebView view;
        view.resize(300, 200);
        view.show();
        ASSERT_TRUE(Load(view, m_first.url(QStringLiteral("/scripts"))));
        ASSERT_TRUE(QTest::qWaitFor([&] { return view.title() == QLatin1String("done"); }, kWaitMs));
        // The beacon goes its own way; wait until it landed.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                for (const HttpRequestRecord& r : m_other.requests()) {
                    if (r.path == "/beacon")
                        return true;
                }
                return false;
            },
            kWaitMs));
        // The reload shows that requests from a page loaded a second time are treated in the same
        // way. The title tells the two runs apart: 'done' for the first, 'reloaded' for the
        // second.
        view.reload();
        ASSERT_TRUE(QTest::qWaitFor([&] { return view.title() == QLatin1String("reloaded"); }, kWaitMs));
    }
    QWebEngineProfile::defaultProfile()->setUrlRequestInterceptor(nullptr);

    // Preflights carry no values; the page loads twice.
    QStringList seen = SeenRequests().filter(QRegularExpression(QStringLiteral("^\\w+ (GET|POST) ")));
    // Drops the second "first GET /scripts" line, which the reload caused. The list is already
    // sorted.
    seen.removeDuplicates();
    // Even the three posts to the first host have empty headers here, unlike the form posts of the
    // earlier test. The redirected requests do reach the other host, which shows that the
    // redirects were really followed.
    EXPECT_EQ(seen, QStringList({
                        "first GET /scripts token= agent=",
                        "first POST /beacon307 token= agent=",
                        "first POST /fetch302 token= agent=",
                        "first POST /xhr307 token= agent=",
                        "other GET /before token= agent=",
                        "other GET /fetch token= agent=",
                        "other GET /reloaded token= agent=",
                        "other POST /after token= agent=",
                        "other POST /beacon token= agent=",
                        "other POST /xhr token= agent=",
                    }));
    EXPECT_TRUE(log.Messages().filter(QLatin1String(kToken)).isEmpty());
}
