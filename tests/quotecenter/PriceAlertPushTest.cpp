// Fired price alerts pushed by a loopback alert server, through the alert manager.
#include "AlertBackEnd.h"
#include "CWarningMngCenter.h"
#include "ConfigFolder.h"
#include "FramedTestServer.h"
#include "LogRecorder.h"
#include "VornQtWarningDataCenter.h"
#include "warning/VornQtDataModuleWarningResponse.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using KestTest::FramedTestServer;

// Ids that no other text of the process contains, so that the log can be searched for them.
const char kUid[] = "uid-77813";
const char kDevice[] = "dev-5fa3c9";
// How long anything may take on a loaded machine; a test that passes never waits this long.
constexpr int kPatienceMs = 60000;

QByteArray Json(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// Only the symbol varies, so two pushes can be told apart by it. The timestamp is in milliseconds
// and too large for 32 bits, which is why the literal is marked LL.
QByteArray PushFrame(const QString& symbol)
{
    const QJsonObject alert{{"uid", kUid},          {"exchange", "HKSE"},     {"market", "HK"},
                            {"symbol", symbol},     {"ei", "700"},            {"name", "腾讯控股"},
                            {"key", "ZD"},          {"value", 400.0},         {"real_price", 400.2},
                            {"real_range", 2.35},   {"frequency", "ONLY_ONE"}, {"action", "ZD"},
                            {"timestamp", 1683000000000LL}};
    return Json({{"msgId", 1}, {"cmd", "warning"}, {"message", alert}});
}

// The frame as Python's json module reads it: the command, then the message's members.
QString DecodedByPython(const QByteArray& frame)
{
    // A second JSON reader, independent of Qt, checks the frame. It needs python3 on the search
    // path of the machine that runs the tests.
    QProcess python;
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import json, sys\n"
                                 "m = json.loads(sys.stdin.buffer.read())\n"
                                 "print(m['cmd'], sorted(m['message'].items()))\n")});
    python.write(frame);
    // The script reads until its input ends; with the channel left open it would wait until the
    // patience runs out.
    python.closeWriteChannel();
    EXPECT_TRUE(python.waitForFinished(kPatienceMs));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    // The script sorts the members, so their order in the frame does not matter, and trimmed takes
    // off the line end that print adds.
    return QString::fromUtf8(python.readAllStandardOutput()).trimmed();
}

// Joins the alert manager to a loopback server on a port known only at run time. The manager is a
// singleton that outlives each test, so the fixture has to undo its connections and release the
// push client.
class PriceAlertPushTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QuoteCenterTest::AlertBackEnd::Get();
        m_manager = CWarningMngCenter::GetInstance();
        // The address must be written before a test calls ReqWarning, which is when the client is
        // set up.
        m_config.WriteAddresses({{"warningmngcenter",
                                  QJsonObject{{"api", QJsonObject{{"sockethost", FramedTestServer::host()},
                                                                  {"socketport", QString::number(m_server.port())}}}}}});
        // With m_context as receiver the connection ends with the fixture. Without it the manager
        // would go on calling a lambda whose this is gone.
        QObject::connect(m_manager, &CWarningMngCenter::Signal_RecvWaring, &m_context,
                         [this](VornQtDataModuleWarningResponsePush* push) {
                             m_delivered << push;
                             // The three texts are filled in by one call, so a percent sign inside
                             // one of them is not taken for a place marker; the two numbers
                             // follow.
                             m_alerts << QStringLiteral("%1 %2 %3 %4 %5")
                                             .arg(QString::fromStdString(push->GetSymbol()),
                                                  QString::fromStdString(push->GetName()),
                                                  QString::fromStdString(push->GetKey()))
                                             .arg(push->GetRealPrice())
                                             .arg(push->GetTimestamp());
                         });
    }

    // The next test must begin without a client: the last test expects GetInstance to give null.
    void TearDown() override { VornQtWarningDataCenter::ReleaseInstance(); }

    // The messages of all subscription frames received so far, over all connections and in order
    // of arrival. Frames with another command are passed over.
    QList<QJsonObject> Subscriptions() const
    {
        QList<QJsonObject> found;
        for (const QByteArray& frame : m_server.frames()) {
            const QJsonObject message = QJsonDocument::fromJson(frame).object();
            if (message.value("cmd").toString() == "subscribe_warning")
                found << message.value("message").toObject();
        }
        return found;
    }

    // The server goes away and comes back on the same port.
    void RestartServer(VornQtWarningDataCenter* client)
    {
        // Listening stops before the connections are cut; the other way round the client could be
        // back before its loss was seen, and the wait below might never observe it.
        m_server.stopListening();
        m_server.abortConnections();
        ASSERT_TRUE(QTest::qWaitFor([client] { return !client->IsConnected(); }, kPatienceMs));
        ASSERT_TRUE(m_server.resumeListening());
    }

    static QJsonObject Ids(const char* uid, const char* device)
    {
        return {{"uid", uid}, {"deviceId", device}, {"deviceType", "pc_client"}};
    }

    QuoteCenterTest::ConfigFolder m_config;
    FramedTestServer m_server;
    // The singleton, not owned here.
    CWarningMngCenter* m_manager = nullptr;
    QObject m_context;
    // Kept to compare addresses with what the client emitted; the objects themselves are not read
    // later.
    QList<VornQtDataModuleWarningResponsePush*> m_delivered;
    QStringList m_alerts;
};

// Follows one client through two connections. Three equal requests must lead to one subscription,
// a reconnect to exactly one more, and each push to one signal of the manager.
TEST_F(PriceAlertPushTest, OneSubscriptionPerConnectionAndOneSignalPerPush)
{
    KestTest::LogRecorder log;
    for (int call = 0; call < 3; ++call)
        m_manager->ReqWarning(kDevice, kUid);
    // Fetched after ReqWarning, since that call is what brings the client into being.
    VornQtWarningDataCenter* client = VornQtWarningDataCenter::GetInstance();
    ASSERT_NE(client, nullptr);
    // Records what the client itself emits, to be held against what the manager passes on.
    QList<VornQtDataModuleWarningResponsePush*> emitted;
    QObject::connect(client, &VornQtWarningDataCenter::Signal_Vorn_WarningDataCenter_ReceivePush, &m_context,
                     [&emitted](VornQtDataModuleWarningResponsePush* push) { emitted << push; });

    ASSERT_TRUE(m_server.waitForFrames(1, kPatienceMs));
    EXPECT_EQ(DecodedByPython(m_server.frames().first()),
              QStringLiteral("subscribe_warning [('deviceId', '%1'), ('deviceType', 'pc_client'), ('uid', '%2')]")
                  .arg(QLatin1String(kDevice), QLatin1String(kUid)));

    m_server.sendFrame(PushFrame(QStringLiteral("00700")));
    ASSERT_TRUE(QTest::qWaitFor([this] { return m_alerts.size() == 1; }, kPatienceMs));
    EXPECT_EQ(m_alerts.first(), QStringLiteral("00700 腾讯控股 ZD 400.2 1683000000000"));
    // The same pointers in the same number: the manager hands on the client's object once, neither
    // copied nor repeated.
    EXPECT_EQ(m_delivered, emitted);

    RestartServer(client);
    ASSERT_TRUE(m_server.waitForConnections(2, kPatienceMs));
    // The second subscription comes from the client alone; the test does not call ReqWarning again
    // after the restart.
    ASSERT_TRUE(QTest::qWaitFor([this] { return Subscriptions().size() == 2; }, kPatienceMs));

    m_server.sendFrame(PushFrame(QStringLiteral("00005")));
    ASSERT_TRUE(QTest::qWaitFor([this] { return m_alerts.size() == 2; }, kPatienceMs));
    QTest::qWait(300); // room for any duplicate to arrive
    // One entry per connection, both with the same ids, although ReqWarning was called three
    // times.
    EXPECT_EQ(Subscriptions(), QList<QJsonObject>({Ids(kUid, kDevice), Ids(kUid, kDevice)}));
    EXPECT_EQ(m_alerts.size(), 2);
    EXPECT_EQ(m_delivered, emitted);

    // Covers info, warning and critical messages of the whole test, including those about the lost
    // connection. Debug messages are not looked at.
    for (const QtMsgType type : {QtInfoMsg, QtWarningMsg, QtCriticalMsg})
        for (const QString& message : log.Messages(type))
            EXPECT_FALSE(message.contains(QLatin1String(kUid)) || message.contains(QLatin1String(kDevice)))
                << message.toStdString();
}

TEST_F(PriceAlertPushTest, NewIdsAreSubscribedAtOnceAndOnLaterConnections)
{
    m_manager->ReqWarning("dev-A", "uid-A");
    ASSERT_TRUE(QTest::qWaitFor([this] { return Subscriptions().size() == 1; }, kPatienceMs));

    // Other ids while connected: they must be sent right away, without waiting for a new
    // connection.
    m_manager->ReqWarning("dev-B", "uid-B");
    ASSERT_TRUE(QTest::qWaitFor([this] { return Subscriptions().size() == 2; }, kPatienceMs));
    m_manager->ReqWarning("dev-B", "uid-B"); // nothing new to say
    QTest::qWait(200); // nothing is sent again
    EXPECT_EQ(Subscriptions().size(), 2);
    // Both subscriptions went over the one connection; changed ids do not cause a reconnect.
    EXPECT_EQ(m_server.connectionCount(), 1);

    RestartServer(VornQtWarningDataCenter::GetInstance());
    ASSERT_TRUE(QTest::qWaitFor([this] { return Subscriptions().size() == 3; }, kPatienceMs));
    // The third entry is from the new connection and carries the latest ids only. The first pair,
    // uid-A and dev-A, is not subscribed again.
    EXPECT_EQ(Subscriptions(), QList<QJsonObject>({Ids("uid-A", "dev-A"), Ids("uid-B", "dev-B"), Ids("uid-B", "dev-B")}));
}

TEST_F(PriceAlertPushTest, WithoutAServerAddressNothingConnectsAndTheReasonIsLogged)
{
    // Overwrites the address from SetUp with one that has a host but no port, which must count as
    // not configured.
    m_config.WriteAddresses({{"warningmngcenter", QJsonObject{{"api", QJsonObject{{"sockethost", "127.0.0.1"}}}}}});
    KestTest::LogRecorder log;
    m_manager->ReqWarning(kDevice, kUid);
    EXPECT_EQ(VornQtWarningDataCenter::GetInstance(), nullptr);
    // Compares the full list, so the call has to log this one warning and no other.
    EXPECT_EQ(log.Messages(QtWarningMsg),
              QStringList(QStringLiteral("CWarningMngCenter: no price-alert server is configured (\"sockethost\" and "
                                         "\"socketport\" of section \"warningmngcenter\"); no alerts are pushed")));
}

} // namespace
