#include "CCustomService.h"
#include "CTokenPage.h"
#include "CWebView.h"
#include "WebFixture.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using KestTest::HttpReply;
using KestTest::HttpRequestRecord;

// The service desk's pages come from the first-party loopback server.
class CustomServiceTest : public WebFixture
{
protected:
    void ServeTitled(const QByteArray& path, const QByteArray& title)
    {
        HttpReply reply;
        reply.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("text/html; charset=utf-8")));
        reply.body = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" + title
            + "</title></head><body>service</body></html>";
        m_first.route("GET", path, reply);
    }

    QList<HttpRequestRecord> At(const QByteArray& path) const
    {
        QList<HttpRequestRecord> found;
        for (const HttpRequestRecord& request : m_first.requests())
            if (request.path == path)
                found << request;
        return found;
    }

    // Shows the service page and waits until the view finished loading it.
    static bool ShowAndLoad(CCustomService& window)
    {
        QSignalSpy finished(window.findChild<CWebView*>(), &CWebView::loadFinished);
        window.ShowService();
        return finished.wait(kWaitMs) && finished.first().first().toBool();
    }
};

TEST_F(CustomServiceTest, PageGetsTheCurrentTokenEachTime)
{
    ServeTitled("/service", "在线客服");
    m_env->SetPages({{QStringLiteral("custon_service"), m_first.url(QStringLiteral("/service?lang=zh"))}});
    // Characters that would add or change query items if the token went in as text.
    const QByteArray first = "a+b&c=d%e f#g";
    ASSERT_TRUE(m_env->LogIn(m_first, first));

    CCustomService window;
    QSignalSpy titles(&window, &QWidget::windowTitleChanged);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("客服"));
    ASSERT_TRUE(ShowAndLoad(window));
    EXPECT_TRUE(window.isVisible());
    ASSERT_EQ(At("/service").size(), 1);
    EXPECT_EQ(At("/service")[0].formItems(),
              (QList<QPair<QString, QString>>{{"lang", "zh"}, {"token", QString::fromLatin1(first)}}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.windowTitle() == QStringLiteral("在线客服"); }, kWaitMs));

    // Shown again after a new login: the page is loaded again, with the new token.
    window.hide();
    ASSERT_TRUE(m_env->LogIn(m_first, "tok-second"));
    ASSERT_TRUE(ShowAndLoad(window));
    ASSERT_EQ(At("/service").size(), 2);
    EXPECT_EQ(At("/service")[1].form().value("token"), QStringLiteral("tok-second"));
    QTest::qWait(300); // titles that come late are looked at too

    // While loading, the engine names a page by its address: that text carries the token
    // and never becomes the window's title.
    for (const QList<QVariant>& title : titles) {
        EXPECT_FALSE(title.at(0).toString().contains(QStringLiteral("token"))) << title.at(0).toString().toStdString();
        EXPECT_FALSE(title.at(0).toString().contains(QStringLiteral("tok-second"))) << title.at(0).toString().toStdString();
    }
}

TEST_F(CustomServiceTest, FileNameTitlesDoNotReplaceTheTitle)
{
    struct Case
    {
        QByteArray title;
        QString shown;
    };
    const Case cases[] = {
        {"index.html", QStringLiteral("客服")},
        {"help.HTML", QStringLiteral("help.HTML")},
        {"客服中心", QStringLiteral("客服中心")},
    };
    ASSERT_TRUE(m_env->LogIn(m_first, "tok-1"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        ServeTitled("/page", c.title);
        m_env->SetPages({{QStringLiteral("custon_service"), m_first.url(QStringLiteral("/page"))}});
        CCustomService window;
        ASSERT_TRUE(ShowAndLoad(window));
        // The window decides when the engine names the page.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return window.findChild<CWebView*>()->title() == QString::fromUtf8(c.title); }, kWaitMs));
        EXPECT_EQ(window.windowTitle(), c.shown);
    }
}

// An address the token may not travel to is not loaded; the page area says why.
TEST_F(CustomServiceTest, ARefusedAddressShowsWhyInsteadOfTheService)
{
    ASSERT_TRUE(m_env->LogIn(m_first, "tok-1"));
    struct Case
    {
        const char* name;
        QString address;
        QString shown;
    };
    const Case cases[] = {
        {"plain http to another machine", QStringLiteral("http://192.0.2.7/service"), CTokenPage::UnsafeAddressText()},
        {"no address configured", QString(), CTokenPage::NoAddressText()},
    };
    CCustomService window;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_env->SetPages({{QStringLiteral("custon_service"), c.address}});
        ASSERT_TRUE(ShowAndLoad(window));
        EXPECT_TRUE(window.isVisible());
        auto* view = window.findChild<CWebView*>();
        EXPECT_NE(view->url().host(), QStringLiteral("192.0.2.7"));
        EXPECT_FALSE(view->url().toString().contains(QStringLiteral("tok-1")));
        EXPECT_EQ(PageText(*view), c.shown);
        EXPECT_EQ(window.windowTitle(), QStringLiteral("客服"));
    }
}

} // namespace
