// Servers a test world keeps for the whole process (never destroyed) against the end of the
// process: their threads must be done before the process destroys its statics, or a late
// event on them (a client's connection closing) runs on destroyed Qt state.
#include "FramedTestServer.h"
#include "HttpTestServer.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTcpSocket>
#include <QUrl>

#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>

using namespace KestTest;

namespace {

constexpr char kKindVariable[] = "KEST_SERVER_LEFT_AT_EXIT";
constexpr int kStillServing = 3;

// Kept until the process ends, as the test worlds keep theirs: still reachable then, so the
// leak check of a sanitizer build takes none of them for a leak.
HttpTestServer* g_http = nullptr;
FramedTestServer* g_framed = nullptr;
QTcpSocket* g_client = nullptr;

// Runs once main has returned and the application object is gone, before the statics made
// earlier are destroyed.
void FailIfStillServing()
{
    if ((g_http && g_http->isServing()) || (g_framed && g_framed->isServing()))
        _exit(kStillServing);
}

} // namespace

// The process the test below starts: a server of the kind named, with a client connected to
// it, left to the end of the process.
TEST(ServerLeftAtExit, DISABLED_ServesUntilTheProcessEnds)
{
    const QByteArray kind = qgetenv(kKindVariable);
    quint16 port = 0;
    if (kind == "http") {
        g_http = new HttpTestServer;
        port = QUrl(g_http->baseUrl()).port();
    } else {
        ASSERT_EQ(kind, "framed");
        g_framed = new FramedTestServer;
        port = g_framed->port();
    }
    g_client = new QTcpSocket; // open until the process ends
    g_client->connectToHost(QStringLiteral("127.0.0.1"), port);
    ASSERT_TRUE(g_client->waitForConnected(10000));
    if (g_framed) {
        ASSERT_TRUE(g_framed->waitForOpenConnections(1));
    }
    ASSERT_EQ(std::atexit(FailIfStillServing), 0);
}

TEST(ServerLeftAtExit, ItsThreadEndsWithTheApplication)
{
    for (const char* kind : {"http", "framed"}) {
        SCOPED_TRACE(kind);
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QLatin1String(kKindVariable), QLatin1String(kind));
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_also_run_disabled_tests"),
                     QStringLiteral("--gtest_filter=ServerLeftAtExit.DISABLED_ServesUntilTheProcessEnds")});
        ASSERT_TRUE(child.waitForFinished(120000));
        const QByteArray output = child.readAll();
        EXPECT_TRUE(output.contains("[  PASSED  ] 1 test.")) << output.toStdString();
        EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << output.toStdString();
        EXPECT_EQ(child.exitCode(), 0) << (child.exitCode() == kStillServing ? "the server thread still ran at exit\n" : "")
                                       << output.toStdString();
    }
}
