/*
 * Prepares web engine tests that load pages from two loopback servers. The profile is set up once
 * for the suite, while SetUp gives each test a new configuration in which only the first server is
 * named as a page host. Tests serve HTML, often built by ChannelPage, then load it and read back
 * its text; the waits run the event loop, so the page can work meanwhile.
 */
#include "WebFixture.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

void WebFixture::SetUpTestSuite()
{
    // Static, so the folder lasts until the process ends; the default profile keeps using these
    // paths after this function returns.
    static QTemporaryDir storage;
    QWebEngineProfile* profile = QWebEngineProfile::defaultProfile();
    profile->setPersistentStoragePath(storage.filePath(QStringLiteral("storage")));
    profile->setCachePath(storage.filePath(QStringLiteral("cache")));
    profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
}

void WebFixture::SetUp()
{
    m_env = std::make_unique<KestPluginTest::PluginTestEnv>();
    m_env->SetPages({{QStringLiteral("pc_live"), m_first.url(QStringLiteral("/live"))}});

    QFile script(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    ASSERT_TRUE(script.open(QIODevice::ReadOnly));
    const QByteArray js = script.readAll();
    // Both servers offer the channel script, because ChannelPage refers to it by a path relative
    // to the host.
    for (KestTest::HttpTestServer* server : {&m_first, &m_other}) {
        KestTest::HttpReply reply;
        reply.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/javascript")));
        reply.body = js;
        server->route("GET", "/qwebchannel.js", reply);
        server->route("GET", "/favicon.ico", KestTest::HttpReply::json("", 404));
    }
}

void WebFixture::TearDown()
{
    m_env.reset();
}

void WebFixture::ServeHtml(KestTest::HttpTestServer& server, const QByteArray& path, const QByteArray& html)
{
    KestTest::HttpReply reply;
    reply.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("text/html; charset=utf-8")));
    reply.body = html;
    server.route("GET", path, reply);
}

QByteArray WebFixture::ChannelPage(const QByteArray& script)
{
    // The script is pasted unescaped into the callback. The line break after it keeps a trailing
    // // comment from swallowing probe.done(), and if the script throws, done() is not called.
    return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><script src=\"/qwebchannel.js\"></script></head>"
           "<body><script>\n"
           "new QWebChannel(qt.webChannelTransport, function (channel) {\n"
           "  var bridge = channel.objects.bridge, probe = channel.objects.probe;\n"
           + script
           + "\n  probe.done();\n});\n"
             "</script></body></html>";
}

QString WebFixture::PageText(QWebEngineView& view)
{
    QString text;
    bool read = false;
    // The text arrives through a callback, hence the wait; on a timeout the returned sentence
    // shows up in the failed comparison.
    view.page()->toPlainText([&](const QString& plain) {
        text = plain;
        read = true;
    });
    if (!QTest::qWaitFor([&] { return read; }, kWaitMs))
        return QStringLiteral("(the page's text never came)");
    return text.trimmed();
}

bool WebFixture::Load(QWebEngineView& view, const QString& url)
{
    QSignalSpy finished(&view, &QWebEngineView::loadFinished);
    view.load(QUrl(url));
    // The && protects first() from an empty list after a timeout. A load that finishes with an
    // error gives false as well.
    return finished.wait(kWaitMs) && finished.first().first().toBool();
}
