// A picture of the Saxo web login showing the demo back end's login page, under the
// default skin.
#include "CStyleSheet.h"
#include "CTradeSTWebLogin.h"
#include "KestConfig.h"
#include "Screenshot.h"
#include "WebFixture.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace {

// The test puts a style sheet on the application as a whole, which outlives a single test, so this
// fixture takes it off again afterwards.
class TradeWebLoginScreenshots : public WebFixture
{
protected:
    void TearDown() override
    {
        // An empty sheet restores plain styling; one left behind would restyle the widgets of
        // later tests in the process.
        qApp->setStyleSheet(QString());
        WebFixture::TearDown();
    }
};

TEST_F(TradeWebLoginScreenshots, TheDemoLoginPage)
{
    CStyleSheet::GetInstance()->SetStyle(EStyleSheet_Default);
    QFile page(QStringLiteral(KEST_DEMO_PAGES "/SaxoLogin.html"));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    ServeHtml(m_first, "/pages/SaxoLogin.html", page.readAll());
    // Answers the page's script request with the copy that Qt WebChannel carries in its own
    // resources, read again on each request.
    m_first.route("GET", "/pages/qwebchannel.js", [this](const KestTest::HttpRequestRecord&) {
        QFile script(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
        script.open(QIODevice::ReadOnly);
        KestTest::HttpReply reply;
        reply.body = script.readAll();
        return reply;
    });
    const QString url = m_first.url(QStringLiteral("/pages/SaxoLogin.html"));
    m_env->SetPages({{QStringLiteral("SaxoLogin"), url}});
    ASSERT_TRUE(m_env->LogIn(m_first, kToken, {{"broker", "KestSaxo"}, {"trade_account", "S6600012345"}}));
    // The cookie domain has to match the loopback host the page comes from, or the browser would
    // not hand the page its cookie.
    KestConfig::getInstance()->LoadCfgFromData(R"({"cookieDomain": "127.0.0.1", "cookieName": "kest_trade_account"})");

    CTradeSTWebLogin login(nullptr);
    login.setTitleText(QStringLiteral("盛宝账户(S6600012345)"));
    login.move(0, 0);
    login.show();
    // The spy is attached before the load starts, because it records only signals emitted after
    // its creation.
    QSignalSpy loaded(login.View(), &QWebEngineView::loadFinished);
    login.loadUrl(url);
    ASSERT_TRUE(loaded.wait(kWaitMs));
    // loadFinished is emitted for a failed load too; its bool argument tells the two apart.
    ASSERT_TRUE(loaded.first().first().toBool());
    EXPECT_TRUE(PageText(*login.View()).contains(QStringLiteral("盛宝账户登录")));
    // The trade account came in the cookie.
    QString account;
    // The script runs in the page's process and its callback arrives later through the event loop,
    // so the result has to be waited for. A field that stays empty ends in the timeout below.
    login.View()->page()->runJavaScript(QStringLiteral("document.getElementById('account').value"),
                                        [&account](const QVariant& value) { account = value.toString(); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !account.isEmpty(); }, kWaitMs));
    EXPECT_EQ(account, QStringLiteral("S6600012345"));
    // The page paints after it loaded: its dark background reaches the view's foot.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        // Samples one pixel in the middle, 20 pixels above the lower edge, with a new grab at each
        // poll.
        return login.grab().toImage().pixelColor(login.width() / 2, login.height() - 20) == QColor(0x1e, 0x1f, 0x24);
    }));

    auto* title = login.findChild<QLabel*>(QStringLiteral("user"));
    EXPECT_TRUE(title->isVisible());
    EXPECT_EQ(title->text(), QStringLiteral("盛宝账户(S6600012345)"));
    EXPECT_TRUE(login.findChild<QPushButton*>(QStringLiteral("closeBtn"))->isVisible());
    EXPECT_FALSE(login.findChild<QPushButton*>(QStringLiteral("backBtn"))->isVisible());
    // One last grab serves both the pixel check and the saved file, so the checked image is the
    // stored one.
    const QImage picture = login.grab().toImage();
    // The page's own dark background fills the view below the title row.
    EXPECT_EQ(picture.pixelColor(login.width() / 2, login.height() - 20), QColor(0x1e, 0x1f, 0x24));
    EXPECT_FALSE(KestTest::SaveScreenshot(picture, QStringLiteral("widget"), QStringLiteral("trade_web_login")).isEmpty());
}

} // namespace
