/*
 * Runs the price-alert client against a server that exchanges JSON frames with it, and checks its
 * subscriptions, its filtering of alerts, its reconnecting and its heartbeats. The fixture's
 * start() wires the client up so that each connection triggers a subscription, while pushes,
 * connects and closes are collected in members that the tests poll with qWaitFor. On the server
 * side the recorded frames show what the client sent. The last test covers the process-wide
 * instance, which has to be released again so that the process is left without one.
 */
#include "FramedTestServer.h"
#include "LogRecorder.h"
#include "VornQtWarningDataCenter.h"
#include "warning/VornQtDataModuleWarningResponse.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using KestTest::FramedTestServer;

namespace {

QByteArray json(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// An alert the client accepts. Tests change one field of it at a time, so a dropped alert can be
// put down to that field.
QJsonObject alert(const QString& symbol = QStringLiteral("00700"))
{
    return {{"uid", "U1"},       {"exchange", "HKSE"},  {"market", "HK"},       {"symbol", symbol},
            {"ei", "700"},       {"name", "腾讯控股"},  {"key", "ZF"},          {"value", 5.5},
            {"real_price", 388.2}, {"real_range", 5.61}, {"frequency", "ONLY_ONE"}, {"action", "ZF"},
            {"timestamp", 1514856600000LL}};
}

QByteArray pushFrame(const QJsonObject& message)
{
    return json({{"msgId", 1}, {"cmd", "warning"}, {"message", message}});
}

QByteArray command(const char* cmd)
{
    return json({{"msgId", 1}, {"cmd", cmd}});
}

// Text that is not a JSON object gives an empty object, so comparing it simply fails and needs no
// separate check.
QJsonObject parsed(const QByteArray& frame)
{
    return QJsonDocument::fromJson(frame).object();
}

class WarningDataCenterTest : public ::testing::Test
{
protected:
    VornQtWarningDataCenterConfig config() const
    {
        VornQtWarningDataCenterConfig c;
        c.host = FramedTestServer::host().toStdString();
        c.port = std::to_string(server.port());
        c.connectTimeoutMs = 3000;
        c.sendTimeoutMs = 3000;
        // With 0 the client sends no heartbeats on its own, so a heartbeat seen under this
        // configuration is an answer to the server's.
        c.heartbeatIntervalMs = 0;
        c.reconnectBaseDelayMs = 100;
        c.reconnectMaxDelayMs = 1000;
        return c;
    }

    // A client that subscribes on every connection, as the price-alert manager does, and
    // records what reaches its receivers.
    void start(const VornQtWarningDataCenterConfig& c)
    {
        client = std::make_unique<VornQtWarningDataCenter>(c);
        using C = VornQtWarningDataCenter;
        // The receivers are connected before Start(), so the first connection cannot be missed.
        QObject::connect(client.get(), &C::Signal_Vorn_WarningDataCenter_ConnectToServer, client.get(),
                         [this](std::string host, std::string port) {
                             EXPECT_EQ(host, FramedTestServer::host().toStdString());
                             EXPECT_EQ(port, std::to_string(server.port()));
                             ++connects;
                             // Subscribing from the connect signal is what renews the subscription
                             // after a reconnect; the client is not expected to repeat it by
                             // itself.
                             client->RequestSubscribeWarning("U1", "D1", "pc_client");
                         });
        QObject::connect(client.get(), &C::Signal_Vorn_WarningDataCenter_ReceivePush, client.get(),
                         [this](VornQtDataModuleWarningResponsePush* push) {
                             // The alert is turned into text inside the slot, so the pointer is
                             // not kept beyond it. The three texts are filled in with one call, so
                             // a percent sign and digit within a name would not be taken for a
                             // placeholder.
                             pushes << QStringLiteral("%1 %2 %3 %4 %5 %6")
                                           .arg(QString::fromStdString(push->GetSymbol()),
                                                QString::fromStdString(push->GetName()),
                                                QString::fromStdString(push->GetKey()))
                                           .arg(push->GetValue())
                                           .arg(push->GetRealPrice())
                                           .arg(push->GetTimestamp());
                         });
        QObject::connect(client.get(), &C::Signal_Vorn_WarningDataCenter_RemoteServerClosed, client.get(),
                         [this] { ++closes; });
        // A failed ASSERT leaves only this function, not the test that called it.
        ASSERT_TRUE(client->Start()) << client->GetLastError();
    }

    // Frames from earlier connections stay in the record, so the result counts subscriptions over
    // the whole test: 1 after the first connection, 2 after a reconnect.
    QList<QByteArray> subscriptions() const
    {
        QList<QByteArray> found;
        for (const QByteArray& frame : server.frames())
            if (parsed(frame).value("cmd").toString() == "subscribe_warning")
                found << frame;
        return found;
    }

    // Declared before the client, so the client is destroyed first and its server outlives it.
    FramedTestServer server;
    std::unique_ptr<VornQtWarningDataCenter> client;
    int connects = 0;
    int closes = 0;
    QStringList pushes;
};

} // namespace

TEST_F(WarningDataCenterTest, SubscribesAfterEveryConnectionAndDeliversPushes)
{
    start(config());
    ASSERT_TRUE(QTest::qWaitFor([this] { return subscriptions().size() == 1; }, 5000));
    const QJsonObject subscribe = parsed(subscriptions().first());
    EXPECT_EQ(subscribe.value("msgId").toInt(), 1);
    EXPECT_EQ(subscribe.value("message").toObject(),
              (QJsonObject{{"uid", "U1"}, {"deviceId", "D1"}, {"deviceType", "pc_client"}}));

    server.sendFrame(pushFrame(alert()));
    ASSERT_TRUE(QTest::qWaitFor([this] { return pushes.size() == 1; }, 5000));
    EXPECT_EQ(pushes.first(), "00700 腾讯控股 ZF 5.5 388.2 1514856600000");

    // The server goes away and comes back: the subscription goes out again.
    server.closeConnections();
    // The count includes the connection just closed, so 2 means that the client has come back
    // once.
    ASSERT_TRUE(server.waitForConnections(2));
    ASSERT_TRUE(QTest::qWaitFor([this] { return subscriptions().size() == 2; }, 5000));
    // The repeated subscription has to match the first byte for byte.
    EXPECT_EQ(subscriptions()[1], subscriptions()[0]);
    EXPECT_EQ(connects, 2);
    EXPECT_GE(closes, 1);

    server.sendFrame(pushFrame(alert("00005")));
    ASSERT_TRUE(QTest::qWaitFor([this] { return pushes.size() == 2; }, 5000));
    EXPECT_TRUE(pushes.last().startsWith("00005 "));
}

TEST_F(WarningDataCenterTest, PushesThatAreNoDisplayDataAreDroppedAndTheConnectionStays)
{
    start(config());
    ASSERT_TRUE(QTest::qWaitFor([this] { return subscriptions().size() == 1; }, 5000));

    QJsonObject unknownCondition = alert();
    unknownCondition["key"] = "OPEN_URL";
    QJsonObject noSymbol = alert(QString());
    QJsonObject otherUser = alert();
    // The client subscribed as U1, so an alert that names U2 is not for this user.
    otherUser["uid"] = "U2";
    QJsonObject longName = alert();
    longName["name"] = QString(300, QLatin1Char('x'));
    QByteArray badUtf8 = pushFrame(alert());
    // The bytes 0xff and 0xfe do not occur in valid UTF-8. The replacement is as long as the
    // original, so nothing but the encoding changes.
    badUtf8.replace("HKSE", "HK\xff\xfe");
    const QByteArray frames[] = {
        pushFrame(unknownCondition),
        pushFrame(noSymbol),
        pushFrame(otherUser),
        pushFrame(longName),
        badUtf8,
        R"({"msgId":1,"cmd":"warning","message":{"symbol":"1","key":"ZD","value":1e999}})",
        command("no_such_command"),
        "not json at all",
        command("subscribe_warning"),
    };
    // Numbers the good alerts, so that each round waits for a symbol of its own.
    int shown = 0;
    for (const QByteArray& frame : frames) {
        SCOPED_TRACE(frame.toStdString());
        server.sendFrame(frame);
        // A good alert after it shows whether the bad one got through.
        server.sendFrame(pushFrame(alert(QStringLiteral("GOOD%1").arg(shown))));
        // If the bad alert of the first round were shown, it would arrive first: the size would
        // reach 1 with a symbol other than GOOD0, and the check below would fail.
        ASSERT_TRUE(QTest::qWaitFor([&] { return pushes.size() == shown + 1; }, 5000));
        EXPECT_TRUE(pushes.last().startsWith(QStringLiteral("GOOD%1 ").arg(shown))) << pushes.last().toStdString();
        ++shown;
    }
    // An alert without the user's id is still the user's.
    QJsonObject noUid = alert();
    noUid.remove("uid");
    server.sendFrame(pushFrame(noUid));
    ASSERT_TRUE(QTest::qWaitFor([&] { return pushes.size() == shown + 1; }, 5000));
    // Bad frames are dropped one by one; none of them may cost the connection.
    EXPECT_EQ(connects, 1);
    EXPECT_EQ(server.connectionCount(), 1);
}

TEST_F(WarningDataCenterTest, AKickEndsTheConnectionWhichComesBackAfterAGrowingDelay)
{
    // Load delays every step; only a broken client waits this long.
    const int kPatienceMs = 60000;
    // In place before the client starts, because the scheduled delays are read from its warnings
    // further down.
    KestTest::LogRecorder log;
    start(config());
    for (int kick = 1; kick <= 2; ++kick) {
        SCOPED_TRACE(kick);
        // Each round waits for the subscription first, so the kick hits a client that is fully
        // connected. In round 1 that means one subscription, one close, and then a second
        // connection.
        ASSERT_TRUE(QTest::qWaitFor([&] { return subscriptions().size() == kick; }, kPatienceMs));
        server.sendFrame(command("kick"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return closes == kick; }, kPatienceMs));
        ASSERT_TRUE(server.waitForConnections(kick + 1, kPatienceMs));
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return subscriptions().size() == 3; }, kPatienceMs));
    EXPECT_EQ(connects, 3);

    // The delays the client scheduled: 100 ms ±20 %, then 160 ms ±20 %. The two ranges do
    // not overlap, so the second is longer whatever the jitter.
    static const QRegularExpression kScheduled(QStringLiteral("connecting again in (\\d+) ms"));
    QList<int> delays;
    // Other warnings may be logged as well; only those that announce a delay are counted.
    for (const QString& message : log.Messages(QtWarningMsg)) {
        const QRegularExpressionMatch match = kScheduled.match(message);
        if (match.hasMatch())
            delays << match.captured(1).toInt();
    }
    ASSERT_EQ(delays.size(), 2);
    EXPECT_GE(delays[0], 80);
    EXPECT_LE(delays[0], 120);
    EXPECT_GE(delays[1], 128);
    EXPECT_LE(delays[1], 192);

    // And the client kept to them: load can only make a reconnection later, while a
    // coarse timer may fire up to 5 % early.
    const QList<qint64> accepted = server.acceptTimesMs();
    // Two kicks make three connections and therefore two gaps to compare with the two delays.
    ASSERT_EQ(accepted.size(), 3);
    // A gap runs from one accept to the next and so also contains the time spent connected, which
    // can only lengthen it. For a logged delay of 100 ms the lower bound is 90 ms.
    for (int i = 0; i < 2; ++i)
        EXPECT_GE(accepted[i + 1] - accepted[i], delays[i] * 9 / 10) << "reconnection " << i + 1;
}

TEST_F(WarningDataCenterTest, SendsHeartbeatsAndAnswersTheServers)
{
    auto heartbeats = [this] {
        int count = 0;
        // The whole object is compared, so a frame with an extra or different field does not count
        // as a heartbeat.
        for (const QByteArray& frame : server.frames())
            count += parsed(frame) == QJsonObject{{"msgId", 1}, {"cmd", "heart_beat"}};
        return count;
    };
    start(config());
    ASSERT_TRUE(QTest::qWaitFor([this] { return subscriptions().size() == 1; }, 5000));
    server.sendFrame(command("heart_beat"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return heartbeats() == 1; }, 5000));

    client.reset();
    VornQtWarningDataCenterConfig c = config();
    c.heartbeatIntervalMs = 50;
    start(c);
    // The answer from the first client is still in the record and counts as one, so reaching four
    // takes three more from the 50 ms timer.
    ASSERT_TRUE(QTest::qWaitFor([&] { return heartbeats() >= 4; }, 5000));
}

TEST_F(WarningDataCenterTest, TheProcessWideClientTakesTheFirstConfiguration)
{
    // There is no instance until one is asked for with a configuration, and the call without one
    // does not create it.
    ASSERT_EQ(VornQtWarningDataCenter::GetInstance(), nullptr);
    VornQtWarningDataCenter* first = VornQtWarningDataCenter::GetInstance(config());
    ASSERT_NE(first, nullptr);
    // GetInstance with a configuration also starts the client; there is no Start() call here.
    ASSERT_TRUE(server.waitForConnections(1));
    VornQtWarningDataCenterConfig other = config();
    other.port = "1";
    // The second configuration has a different port and is ignored, because the instance exists
    // already.
    EXPECT_EQ(VornQtWarningDataCenter::GetInstance(other), first);
    EXPECT_EQ(VornQtWarningDataCenter::GetInstance(), first);
    VornQtWarningDataCenter::ReleaseInstance();
    EXPECT_EQ(VornQtWarningDataCenter::GetInstance(), nullptr);

    VornQtWarningDataCenterConfig noPort = config();
    // A service name is not accepted in place of a port number, and the error text has to name the
    // port as the cause.
    noPort.port = "http";
    VornQtWarningDataCenter unconfigured(noPort);
    EXPECT_FALSE(unconfigured.Start());
    EXPECT_NE(unconfigured.GetLastError().find("port"), std::string::npos);
    unconfigured.RequestSubscribeWarning("U1", "D1", "pc_client"); // no connection: nothing happens
}
