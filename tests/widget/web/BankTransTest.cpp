/*
 * Drives the deposit and withdrawal widgets with the money signals of CTradeStep and checks what
 * they load. A test sets the address under transferin or transferout, logs in with a chosen token
 * and emits a signal; the widget has no view until a signal makes it load. The outcome is read
 * from the requests the loopback server recorded, from captured log lines and, for links passed
 * over the bridge, from a probe registered as URL handler.
 */
#include "BankTrans.h"
#include "CStyleConfig.h"
#include "CTradeStep.h"
#include "CWebView.h"
#include "LogRecorder.h"
#include "PictureCheck.h"
#include "Screenshot.h"
#include "UrlOpenProbe.h"
#include "WebFixture.h"

#include <QDesktopServices>
#include <QSignalSpy>
#include <QTest>
#include <QWebChannel>
#include <QWebEnginePage>

#include <gtest/gtest.h>

namespace {

using KestTest::HttpRequestRecord;

// The deposit and withdrawal pages from the first-party loopback server, in a real web view.
class BankTransTest : public WebFixture
{
protected:
    QList<HttpRequestRecord> At(KestTest::HttpTestServer& server, const QByteArray& path) const
    {
        QList<HttpRequestRecord> found;
        for (const HttpRequestRecord& request : server.requests())
            if (request.path == path)
                found << request;
        return found;
    }

    // The charset is declared because the titles and the text hold characters outside ASCII, which
    // a browser might otherwise decode wrongly.
    static QByteArray Page(const char* title)
    {
        return QByteArray("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>") + title
            + "</title></head><body style=\"background:#0f1116;color:#c8ccd8;font-size:20px\"><h1>" + title
            + "</h1><p>演示银行 000-123456-001</p></body></html>";
    }
};

// The token goes in as one encoded query item, also when the address has a query already
// and the token holds "&", "=" and "+"; no log line holds it; each signal loads again.
TEST_F(BankTransTest, DepositPageCarriesTheTokenAsOneQueryItem)
{
    // Put in unencoded, this token would fall apart: "&" would end it after "a+b", leaving "c" as
    // an item of its own, and a form decoder would read the "+" as a space.
    const QByteArray token = "a+b&c=d e";
    ServeHtml(m_first, "/in", Page("存入资金"));
    m_env->SetPages({{QStringLiteral("transferin"), m_first.url(QStringLiteral("/in?lang=zh"))}});
    ASSERT_TRUE(m_env->LogIn(m_first, token));
    // Recording starts after the login, so the lines checked below come from the page's work.
    KestTest::LogRecorder log;
    DepositHongKong page;
    page.resize(900, 600);
    page.show();
    EXPECT_EQ(page.View(), nullptr);

    emit CTradeStep::GetInstance()->Signal_In_Money();
    ASSERT_NE(page.View(), nullptr);
    // The view exists only after the signal, so the spy cannot be attached earlier. That is still
    // in time, as the load finishes through the event loop, which runs again in wait.
    QSignalSpy loaded(page.View(), &CWebView::loadFinished);
    ASSERT_TRUE(loaded.wait(kWaitMs));
    ASSERT_EQ(At(m_first, "/in").size(), 1);
    // Comparing the whole list also fixes the order and rules out additional items.
    EXPECT_EQ(At(m_first, "/in")[0].formItems(),
              (QList<QPair<QString, QString>>{{"lang", "zh"}, {"token", QString::fromLatin1(token)}}));
    EXPECT_EQ(page.View()->page()->backgroundColor(), CStyleConfig::GetInstance()->WebPageBGColor());

    // The same spy serves again, so this also relies on the second signal reusing the view; wait
    // counts only a loadFinished that comes during the call.
    emit CTradeStep::GetInstance()->Signal_In_Money();
    ASSERT_TRUE(loaded.wait(kWaitMs));
    EXPECT_EQ(At(m_first, "/in").size(), 2);
    // The withdrawal signal leaves the deposit page alone.
    emit CTradeStep::GetInstance()->Signal_Out_Money();
    // Something that must not happen has no signal to wait for, so the event loop gets a fixed
    // time to show a wrong load.
    QTest::qWait(300); // nothing is loaded
    EXPECT_EQ(At(m_first, "/in").size(), 2);

    QImage picture;
    // A finished load does not mean a painted view, so grabs are repeated until one has content;
    // picture keeps the last.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        picture = page.grab().toImage();
        return KestTest::IsNotBlank(picture);
    }));
    EXPECT_TRUE(KestTest::IsNotBlank(picture));
    EXPECT_FALSE(KestTest::SaveScreenshot(picture, QStringLiteral("widget"), QStringLiteral("deposit_page")).isEmpty());
    for (const QString& line : log.Messages()) {
        // Both spellings are searched, since an address in the log could hold the token's start
        // raw or percent-encoded.
        EXPECT_FALSE(line.contains(QStringLiteral("a+b"))) << line.toStdString();
        EXPECT_FALSE(line.contains(QStringLiteral("a%2Bb"))) << line.toStdString();
    }
    // Shows that the address was logged at all; with an empty log the checks above would prove
    // nothing.
    EXPECT_FALSE(log.Messages().filter(QStringLiteral("/in")).isEmpty());
}

// Without a token the bare address loads; the withdrawal page follows its own signal.
TEST_F(BankTransTest, WithoutTokenTheBareAddressLoads)
{
    ServeHtml(m_first, "/out", Page("提取资金"));
    m_env->SetPages({{QStringLiteral("transferout"), m_first.url(QStringLiteral("/out"))}});
    // An empty token stands for having none.
    ASSERT_TRUE(m_env->LogIn(m_first, ""));
    WithdrawGlobal page;
    emit CTradeStep::GetInstance()->Signal_In_Money();
    EXPECT_EQ(page.View(), nullptr);
    emit CTradeStep::GetInstance()->Signal_Out_Money();
    ASSERT_NE(page.View(), nullptr);
    QSignalSpy loaded(page.View(), &CWebView::loadFinished);
    ASSERT_TRUE(loaded.wait(kWaitMs));
    ASSERT_EQ(At(m_first, "/out").size(), 1);
    // The query has to be missing altogether, so an empty "token=" item would fail here.
    EXPECT_TRUE(At(m_first, "/out")[0].query.isEmpty());
}

// An address the token may not travel to (plain http to another machine), or none at
// all, loads nothing and is logged without the token.
TEST_F(BankTransTest, RefusedAddressesLoadNothing)
{
    ASSERT_TRUE(m_env->LogIn(m_first, "tok-secret"));
    const struct
    {
        const char* what;
        QString address;
        const char* logged;
    } cases[] = {
        {"plain http to another machine", QStringLiteral("http://192.0.2.7/in"), "not a first-party page"},
        {"no address", QString(), "Invalid transfer url ..."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Only transferin varies between the cases; pc_live keeps a loopback page configured
        // beside it.
        m_env->SetPages({{QStringLiteral("transferin"), c.address}, {QStringLiteral("pc_live"), m_first.url("/live")}});
        // A new recorder and a new widget for each case keep the first case's warning and view out
        // of the second.
        KestTest::LogRecorder log;
        DepositGlobal page;
        emit CTradeStep::GetInstance()->Signal_In_Money();
        // Once the warning is there the address has been handled, so a missing view below means
        // refusal and not a load still to come.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !log.Messages(QtWarningMsg).filter(QLatin1String(c.logged)).isEmpty(); }));
        EXPECT_EQ(page.View(), nullptr);

        EXPECT_FALSE(log.Messages(QtWarningMsg).filter(QLatin1String(c.logged)).isEmpty());
        EXPECT_TRUE(log.Messages().filter(QStringLiteral("tok-secret")).isEmpty());
    }
}

// Links the page hands to the bridge go to the system browser, web pages only.
TEST_F(BankTransTest, BridgeLinksOpenOutsideWhenWebPages)
{
    WidgetTest::UrlOpenProbe opened;
    const QStringList schemes = {"http", "https", "file"};
    // The file scheme is caught as well, so a local link passed on by mistake is recorded and not
    // opened on the machine.
    for (const QString& scheme : schemes)
        QDesktopServices::setUrlHandler(scheme, &opened, "open");
    ServeHtml(m_first, "/in", ChannelPage(R"js(
        bridge.callback('{"type": 0, "data": {"url": "file:///etc/passwd"}}');
        bridge.callback('{"type": 0, "data": {"url": "https://bank.example/pay?id=7"}}');)js"));
    m_env->SetPages({{QStringLiteral("transferin"), m_first.url(QStringLiteral("/in"))}});
    ASSERT_TRUE(m_env->LogIn(m_first, "tok-1"));
    {
        DepositHongKong page;
        emit CTradeStep::GetInstance()->Signal_In_Money();
        ASSERT_NE(page.View(), nullptr);
        ChannelProbe probe;
        // The channel comes with the view, so the probe is registered after the signal, but before
        // the event loop runs the page's script.
        page.View()->page()->webChannel()->registerObject(QStringLiteral("probe"), &probe);
        EXPECT_TRUE(QTest::qWaitFor([&] { return probe.calls == 1; }, kWaitMs));
    }
    // URL handlers hold for the whole process and do not own their receiver, so they are removed
    // before the probe goes out of scope.
    for (const QString& scheme : schemes)
        QDesktopServices::unsetUrlHandler(scheme);
    // Equality with a list of one shows that the web link was opened exactly once and the file
    // link not at all.
    EXPECT_EQ(opened.opened, QList<QUrl>({QUrl("https://bank.example/pay?id=7")}));
}

} // namespace
