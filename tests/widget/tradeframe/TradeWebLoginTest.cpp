// The Saxo web login with real Qt WebEngine pages from two loopback servers, "first"
// configured as the login page's host and "other" not: the result over the bridge, the
// cookie and the token headers the page gets, and the fresh view of the back button.
#include "CTradeSTWebLogin.h"

#include "KestConfig.h"
#include "WebFixture.h"
#include "WebViewSTLogin.h"

#include <QNetworkCookie>
#include <QPushButton>
#include <QWebEngineCookieStore>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <memory>

namespace {

// The login page is a script served by m_first. Each load counts itself, posts to both servers and
// reports code 0 or 1 over the bridge; a test steers the outcome with successFrom and then reads
// the requests both servers recorded.
class TradeWebLoginTest : public WebFixture
{
protected:
    void SetUp() override
    {
        WebFixture::SetUp();
        m_env->SetPages({{QStringLiteral("SaxoLogin"), m_first.url(QStringLiteral("/saxo"))}});
        ASSERT_TRUE(m_env->LogIn(m_first, kToken, {{"broker", "KestSaxo"}, {"trade_account", "S-4711"}}));
        // The account cookie is meant for the loopback host here, so the servers can see it in the
        // request headers.
        KestConfig::getInstance()->LoadCfgFromData(R"({"cookieDomain": "127.0.0.1", "cookieName": "kest_account"})");
        for (KestTest::HttpTestServer* server : {&m_first, &m_other})
            server->route("POST", "/post", KestTest::HttpReply::json(R"({"status":0})"));
        // The page posts a form to its own server and a script request to the other, then
        // reports failure until the load numbered `successFrom`, and from then on success,
        // twice.
        m_first.route("GET", "/saxo", [this](const KestTest::HttpRequestRecord&) {
            // Loads are numbered from 1. With successFrom at 3, loads 1 and 2 report "0" and load
            // 3 reports "1".
            const int load = ++loads;
            const char* code = load >= successFrom ? "1" : "0";
            KestTest::HttpReply reply;
            reply.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("text/html; charset=utf-8")));
            // The form's answer goes into the iframe named sink, because without a target it would
            // replace the page and end its script. The catch comes before the then, so the result
            // is reported even when the browser rejects the fetch to the other origin.
            reply.body = ChannelPage(QByteArray("var sink = document.createElement('iframe'); sink.name = 'sink';\n"
                                                "document.body.appendChild(sink);\n"
                                                "var form = document.createElement('form'); form.method = 'post';\n"
                                                "form.action = '/post'; form.target = 'sink'; document.body.appendChild(form);\n"
                                                "form.submit();\n"
                                                "fetch('") + m_other.baseUrl().toLatin1()
                                     + "/post', {method: 'POST', body: 'a=1'}).catch(function () {}).then(function () {\n"
                                       "  var result = JSON.stringify({type: 3, data: {code: "
                                     + code
                                     + "}});\n"
                                       "  bridge.callback(result);\n"
                                       "  if (result.indexOf('code\":1') >= 0) bridge.callback(result);\n"
                                       "});");
            return reply;
        });
        // Drops what was recorded up to here, so the tests count only requests made by their own
        // page.
        m_first.clearRequests();
        m_other.clearRequests();
    }

    // Filters the requests recorded so far and returns a new list, so a test that waits for a
    // request has to call this again at each poll.
    QList<KestTest::HttpRequestRecord> At(KestTest::HttpTestServer& server, const QByteArray& path)
    {
        QList<KestTest::HttpRequestRecord> found;
        for (const KestTest::HttpRequestRecord& record : server.requests())
            if (record.path == path)
                found << record;
        return found;
    }

    // Atomic, as the route handler counts on the server's side while the test reads the number.
    std::atomic<int> loads{0};
    // The default of 1 makes the first load succeed; a test that wants failures raises it before
    // loading.
    std::atomic<int> successFrom{1};
};

TEST_F(TradeWebLoginTest, SuccessIsToldOnceAfterTwoFailuresAndThePageGetsCookieAndTokenOnlyAtHome)
{
    successFrom = 3;
    CTradeSTWebLogin login(nullptr);
    EXPECT_EQ(login.objectName(), QStringLiteral("trade_Weblogin_window"));
    login.setTitleText(QStringLiteral("盛宝账户(S-1)"));
    // An empty title is expected to leave the earlier one in place.
    login.setTitleText(QString());
    EXPECT_EQ(login.windowTitle(), QStringLiteral("盛宝账户(S-1)"));
    QSignalSpy success(&login, &CTradeSTWebLogin::sigWebLoginSuccessed);
    login.show();
    login.loadUrl(m_first.url(QStringLiteral("/saxo")));
    ASSERT_TRUE(success.wait(kWaitMs));
    // The third load calls the bridge twice with success, so the second call needs time to arrive
    // before the signals are counted.
    QTest::qWait(500); // no second success
    EXPECT_EQ(success.size(), 1);
    // Two failures caused two reloads and the success caused none.
    EXPECT_EQ(loads.load(), 3);

    const QList<KestTest::HttpRequestRecord> pages = At(m_first, "/saxo");
    // Checking all three loads shows that the cookie was already stored when the first request
    // went out.
    ASSERT_EQ(pages.size(), 3);
    for (const KestTest::HttpRequestRecord& page : pages)
        EXPECT_TRUE(page.header("cookie").contains("kest_account=S-4711")) << page.header("cookie").toStdString();
    // The form posts travel apart from the bridge result, so the last one can reach the server
    // after success was signalled.
    ASSERT_TRUE(QTest::qWaitFor([&] { return At(m_first, "/post").size() >= 3; }, kWaitMs));
    for (const KestTest::HttpRequestRecord& post : At(m_first, "/post")) {
        EXPECT_EQ(post.header("token"), QByteArray(kToken));
        EXPECT_EQ(post.header("agent"), QByteArray("pc_client"));
    }
    for (const KestTest::HttpRequestRecord& record : m_other.requests())
        EXPECT_TRUE(record.header("token").isEmpty()) << record.path.toStdString();
}

TEST_F(TradeWebLoginTest, AnAddressOutsideTheConfiguredHostsIsNotLoaded)
{
    KestTest::HttpReply page;
    page.body = "<html><body>other</body></html>";
    // The other server does answer this path, so a missing request can only mean that the address
    // was refused before loading.
    m_other.route("GET", "/saxo", page);
    CTradeSTWebLogin login(nullptr);
    login.show();
    login.loadUrl(m_other.url(QStringLiteral("/saxo?account=S-4711")));
    QTest::qWait(1000); // nothing is loaded
    EXPECT_TRUE(m_other.requests().isEmpty());
    // An empty address shows that the view did not even begin to navigate.
    EXPECT_TRUE(login.View()->url().isEmpty());
}

TEST_F(TradeWebLoginTest, TheBackButtonStartsAFreshViewWithBridgeInterceptorAndCookie)
{
    // No load number gets near 1000 here, so the page keeps failing and reloading until the value
    // is changed below.
    successFrom = 1000; // failures only: each reloads
    CTradeSTWebLogin login(nullptr);
    QSignalSpy success(&login, &CTradeSTWebLogin::sigWebLoginSuccessed);
    login.show();
    login.loadUrl(m_first.url(QStringLiteral("/saxo")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return loads.load() >= 1; }, kWaitMs));
    auto* back = login.findChild<QPushButton*>(QStringLiteral("backBtn"));
    EXPECT_FALSE(back->isVisible());
    // Emits the view's own signal directly, in place of a real navigation, to bring the back
    // button up.
    emit login.View()->sig_UrlChange();
    EXPECT_TRUE(back->isVisible());

    // Every load number is at least 0, so whichever load comes next reports success, however many
    // failures went before.
    successFrom = 0;
    // The guarded pointer turns null when the old view is destroyed, which a raw pointer could not
    // show.
    QPointer<WebViewSTLogin> old = login.View();
    back->click();
    EXPECT_FALSE(back->isVisible());
    // The replacement is in place as soon as the click returns, while the old view may live on
    // until the event loop runs.
    EXPECT_NE(login.View(), old.data());
    ASSERT_TRUE(success.wait(kWaitMs));
    EXPECT_TRUE(QTest::qWaitFor([&] { return old.isNull(); }));
    QTest::qWait(200); // no second success
    EXPECT_TRUE(old.isNull());

    EXPECT_EQ(success.size(), 1);
    // Earlier records belong to the old view, so only the last one is sure to tell about the later
    // loads.
    const QList<KestTest::HttpRequestRecord> pages = At(m_first, "/saxo");
    ASSERT_FALSE(pages.isEmpty());
    EXPECT_TRUE(pages.last().header("cookie").contains("kest_account=S-4711"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !At(m_first, "/post").isEmpty(); }, kWaitMs));
    EXPECT_EQ(At(m_first, "/post").last().header("token"), QByteArray(kToken));
    EXPECT_FALSE(back->isVisible()) << "hidden until the new page navigates";
}

TEST_F(TradeWebLoginTest, TheAccountCookieOfAnOutsideDomainIsForHttpsOnly)
{
    // Replaces the cookie settings of the set-up. The page still comes from loopback, so this
    // cookie would not show in its request headers and is looked up in the profile's cookie store
    // instead.
    KestConfig::getInstance()->LoadCfgFromData(R"({"cookieDomain": "trade.example.com", "cookieName": "kest_account"})");
    CTradeSTWebLogin login(nullptr);
    QList<QNetworkCookie> added;
    // Connected before loadUrl, since the store's signal reports a cookie at the moment it is
    // added.
    QObject::connect(login.View()->page()->profile()->cookieStore(), &QWebEngineCookieStore::cookieAdded,
                     [&added](const QNetworkCookie& cookie) { added << cookie; });
    login.loadUrl(m_first.url(QStringLiteral("/saxo")));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return std::any_of(added.begin(), added.end(), [](const QNetworkCookie& c) { return c.name() == "kest_account"; }); },
        kWaitMs));
    for (const QNetworkCookie& cookie : added) {
        if (cookie.name() != "kest_account")
            continue;
        EXPECT_EQ(cookie.value(), QByteArray("S-4711"));
        // Compares the end only, because a domain cookie can be reported with a leading dot.
        EXPECT_TRUE(cookie.domain().endsWith(QLatin1String("trade.example.com")));
        EXPECT_TRUE(cookie.isSecure());
    }
}

} // namespace
