/*
 * Runs CSensorsDataManager against a local HTTP server that plays both the public-address lookup
 * and the collector. An event goes from the caller's bag through AddEvent into the queue the
 * manager was given; the flush timer, a queue grown past its limit or setquitflag then sends the
 * whole queue as one body, which the tests fetch from the server and decode. A very long timer
 * interval leaves only the trigger under test. Further tests use collectors that answer late, hang
 * up or refuse, and the process-wide instance with its own queue.
 */
#include "AnalyticsTestEnv.h"
#include "CGetKestorInfo.h"
#include "CSensorsDataManager.h"
#include "CThreadPool.h"
#include "HttpTestServer.h"
#include "LogRecorder.h"
#include "SensorHttpClient.h"
#include "tcglobalvar.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QScreen>
#include <QSysInfo>
#include <QTcpServer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

using namespace std::chrono_literals;
using KestTest::HttpReply;
using KestTest::HttpTestServer;

namespace {

const char kPublicIp[] = "198.51.100.23";
// Longer than a test runs, so the timer plays no part and only a full queue or a quit can send.
constexpr std::chrono::milliseconds kNeverFlush = 1h;

// The encoded part of a body: letters, digits and the percent forms of "+", "/" and "=".
bool IsEncodedAlphabet(const QByteArray& encoded)
{
    // Removing all permitted tokens must leave nothing. "YWI%3D" passes, since its letters and
    // then "%3D" go; a raw "=" or the "%" of "%20" would remain and fail the check.
    static const QRegularExpression token(QStringLiteral("[A-Za-z0-9]|%2B|%2F|%3D"));
    return !encoded.isEmpty() && QString::fromLatin1(encoded).remove(token).isEmpty();
}

// Server, environment and queue belong to the fixture, while managers are locals of the tests. A
// manager is therefore gone before the queue whose address it was given.
class SensorsManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_server.route("GET", "/ip", HttpReply::json(QByteArray(R"({"result":")") + kPublicIp + "\"}"));
        m_server.route("POST", "/collect", HttpReply::json("{}"));
        UseCollector(m_server.baseUrl());
    }

    void UseCollector(const QString& url)
    {
        // The old environment is destroyed before the next is built, so two never exist at once.
        // The address lookup stays on the local server whichever collector is chosen.
        m_env.reset();
        m_env.emplace(url, m_server.url(QStringLiteral("/ip")));
    }

    std::unique_ptr<CSensorsDataManager> Start(std::chrono::milliseconds flushInterval)
    {
        return std::make_unique<CSensorsDataManager>(&m_queue, flushInterval);
    }

    std::size_t Queued()
    {
        // The manager's sending thread empties the same vector, so its size is read under the
        // queue's mutex.
        QMutexLocker lock(&m_queue.m_mutex);
        return m_queue.m_vecEvents.size();
    }

    // The events of the index-th upload, an array even for a single event.
    QJsonArray Uploaded(int index, QString* field = nullptr)
    {
        const QList<KestTest::HttpRequestRecord> uploads = RequestsTo(m_server, "/collect");
        // An upload that has not arrived gives an empty array and leaves field as it was, without
        // failing the test. Callers wait for the request or check the size themselves.
        if (index >= uploads.size())
            return {};
        const DecodedUpload upload = DecodeUpload(uploads[index].body);
        EXPECT_TRUE(upload.wellFormed) << uploads[index].body.left(80).toStdString();
        EXPECT_TRUE(IsEncodedAlphabet(upload.encoded));
        if (field)
            *field = upload.field;
        return upload.json.isArray() ? upload.json.array() : QJsonArray{upload.json.object()};
    }

    static QStringList EventNames(const QJsonArray& events)
    {
        QStringList names;
        for (const QJsonValue& event : events)
            names.append(event[QStringLiteral("event")].toString());
        return names;
    }

    // Each name gets a fresh bag, because AddEvent turns the bag it is given into the finished
    // event; a reused one would carry the old record along.
    void Record(CSensorsDataManager& manager, const QStringList& names)
    {
        for (const QString& name : names) {
            CSerializeDataToJson bag;
            manager.AddEvent(name.toStdString(), bag);
        }
    }

    HttpTestServer m_server;
    std::optional<AnalyticsTestEnv> m_env;
    // Handed to the manager by address, which lets the tests count, or even fill, the queue from
    // outside.
    tcglobalvar m_queue;
};

// The upper end is left out: from 0 to 60 gives e0 up to e59, sixty names.
QStringList Names(const char* prefix, int from, int to)
{
    QStringList names;
    for (int i = from; i < to; ++i)
        names.append(QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(i));
    return names;
}

TEST_F(SensorsManagerTest, TimerFlushSendsOneEventAsAnObjectWithEveryDefault)
{
    auto manager = Start(200ms);
    manager->set_distinct_id("100200300");
    manager->set_project("kestapp");
    manager->set_trade_id("T-9");
    manager->set_account_type("2");

    CSerializeDataToJson bag;
    bag.AddData("click_module", u8"自选");
    bag.AddData("is_trade_ok", 1);
    // The event's time is in whole seconds, so the readings taken around the call may be equal and
    // the comparisons below include both ends.
    const qint64 before = QDateTime::currentSecsSinceEpoch();
    manager->AddEvent("open", bag);
    const qint64 after = QDateTime::currentSecsSinceEpoch();

    ASSERT_TRUE(WaitForRequestsTo(m_server, "/collect", 1));
    const KestTest::HttpRequestRecord request = RequestsTo(m_server, "/collect").first();
    EXPECT_EQ(request.header("content-type"), "application/x-www-form-urlencoded");
    EXPECT_TRUE(request.body.startsWith("gzip=0&data=")) << request.body.left(20).toStdString();
    QString field;
    const QJsonArray events = Uploaded(0, &field);
    EXPECT_EQ(field, "data");
    ASSERT_EQ(events.size(), 1);
    const QJsonObject event = events[0].toObject();
    // What the caller's bag holds afterwards is exactly what was sent.
    EXPECT_EQ(event, bag.getMjsonobj());

    const QString originalId = event[QStringLiteral("original_id")].toString();
    // The id must be lowercase hex in groups of 8, 4, 4, 4 and 12 digits, with no braces around
    // it.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{8}(-[0-9a-f]{4}){3}-[0-9a-f]{12}$")).match(originalId).hasMatch())
        << originalId.toStdString();
    const qint64 time = event[QStringLiteral("time")].toVariant().toLongLong();
    EXPECT_GE(time, before);
    EXPECT_LE(time, after);
    const QString mac = event[QStringLiteral("properties")].toObject()[QStringLiteral("$mac")].toString();
    // The value depends on the machine, so only its form is checked: empty, or six pairs of
    // uppercase hex digits with colons. The value found then goes into the expected object.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^$|^([0-9A-F]{2}:){5}[0-9A-F]{2}$")).match(mac).hasMatch())
        << mac.toStdString();

    const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
    // Comparing whole objects also catches a missing or surplus key. The id, time and hardware
    // address are taken from the event after their own checks, because they cannot be known
    // beforehand.
    const QJsonObject expectedProperties{
        {"$app_version", QString::fromStdString(CGetKestorInfo::GetInstance()->Getm_version())},
        {"$ip", kPublicIp},
        {"$mac", mac},
        {"$manufacturer", ""},
        {"$model", QStringLiteral(u"Kest港美股")},
        {"$os", QSysInfo::productType()},
        {"$os_version", QSysInfo::prettyProductName() + ' ' + QSysInfo::currentCpuArchitecture()},
        {"$wifi", false},
        {"$screen_width", desktop.width()},
        {"$screen_height", desktop.height()},
        {"original_id", originalId},
        {"type", "track"},
        {"trade_id", "T-9"},
        {"account_type", "2"},
        {"click_module", QStringLiteral(u"自选")},
        {"is_trade_ok", 1},
    };
    const QJsonObject expected{
        {"properties", expectedProperties},
        {"distinct_id", "100200300"},
        {"project", "kestapp"},
        {"type", "track"},
        {"time", time},
        {"original_id", originalId},
        {"token", AnalyticsTestEnv::kToken},
        {"event", "open"},
    };
    EXPECT_EQ(event, expected);
    EXPECT_EQ(RequestsTo(m_server, "/ip").size(), 1);
}

TEST_F(SensorsManagerTest, CallerPairsStayInsidePropertiesAndIdentityAppliesToLaterEvents)
{
    auto manager = Start(kNeverFlush);

    // The caller's keys have the same names as fields the manager fills. Within properties the
    // caller's value wins, even over "$ip", while the outer fields of the same name keep the
    // manager's values.
    CSerializeDataToJson first;
    first.AddData("type", "click");
    first.AddData("event", "inner");
    first.AddData("time", 5);
    first.AddData("$ip", "10.0.0.1");
    manager->AddEvent("outer", first);
    const QJsonObject event = first.getMjsonobj();
    const QJsonObject properties = event[QStringLiteral("properties")].toObject();
    EXPECT_EQ(properties[QStringLiteral("type")], QJsonValue("click"));
    EXPECT_EQ(properties[QStringLiteral("event")], QJsonValue("inner"));
    EXPECT_EQ(properties[QStringLiteral("time")], QJsonValue(5));
    EXPECT_EQ(properties[QStringLiteral("$ip")], QJsonValue("10.0.0.1"));
    EXPECT_EQ(event[QStringLiteral("type")], QJsonValue("track"));
    EXPECT_EQ(event[QStringLiteral("event")], QJsonValue("outer"));
    // The caller's 5 must not reach the outer time, which counts seconds since 1970 and has been
    // above 1e9 since 2001.
    EXPECT_GT(event[QStringLiteral("time")].toDouble(), 1e9);
    // Identity that was not set yet is present as empty text, not left out.
    for (const char* key : {"distinct_id", "project"})
        EXPECT_EQ(event[QLatin1String(key)], QJsonValue("")) << key;
    for (const char* key : {"trade_id", "account_type"})
        EXPECT_EQ(properties[QLatin1String(key)], QJsonValue("")) << key;

    // Identity is read when an event is added. The event recorded above stays as it was, which the
    // comparison with its earlier copy confirms after the upload.
    manager->set_distinct_id("u1");
    manager->set_trade_id("t1");
    CSerializeDataToJson second;
    manager->AddEvent("later", second);
    EXPECT_EQ(second.getMjsonobj()[QStringLiteral("distinct_id")], QJsonValue("u1"));
    EXPECT_EQ(second.getMjsonobj()[QStringLiteral("properties")].toObject()[QStringLiteral("trade_id")], QJsonValue("t1"));

    // Two events are far below the size limit and the timer is out of play, so it is the quit that
    // sends them.
    manager->setquitflag();
    const QJsonArray sent = Uploaded(0);
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[0].toObject(), event);
    EXPECT_EQ(sent[1].toObject(), second.getMjsonobj());
}

TEST_F(SensorsManagerTest, EventRecordedDuringTheFirstLookupDoesNotStartAnother)
{
    HttpReply slow = HttpReply::json(QByteArray(R"({"result":")") + kPublicIp + "\"}");
    // The lookup has to last well beyond the 20 ms timer below, so that the second event arrives
    // while the first still waits for its address.
    slow.delayMs = 600;
    m_server.route("GET", "/ip", slow);
    auto manager = Start(kNeverFlush);

    CSerializeDataToJson nested;
    // The first AddEvent runs an event loop while it waits for the lookup, so this timer fires
    // inside the outer call. The nested call thus finishes first, which is also why its bag must
    // exist before the outer call starts.
    QTimer::singleShot(20, [&] { manager->AddEvent("nested", nested); });
    CSerializeDataToJson outer;
    manager->AddEvent("outer", outer);

    auto ipOf = [](const CSerializeDataToJson& event) -> QJsonValue {
        return event.getMjsonobj()[QStringLiteral("properties")].toObject()[QStringLiteral("$ip")];
    };
    // The nested event does not wait and takes the fallback address; the outer one gets the
    // address the server returned. A single lookup request shows that the nested call used the one
    // already running.
    EXPECT_EQ(ipOf(nested), QJsonValue("0.0.0.0"));
    EXPECT_EQ(ipOf(outer), QJsonValue(kPublicIp));
    EXPECT_EQ(RequestsTo(m_server, "/ip").size(), 1);
    EXPECT_EQ(Queued(), 2u);
}

TEST_F(SensorsManagerTest, SixtyEventsWaitAndTheSixtyFirstSendsThemAll)
{
    // The limit is crossed by the sixty-first event, not reached by the sixtieth: 60 stay queued,
    // and event 61 goes out in the same body as the others.
    auto manager = Start(kNeverFlush);
    Record(*manager, Names("e", 0, 60));
    QTest::qWait(300); // nothing is sent
    EXPECT_EQ(RequestsTo(m_server, "/collect").size(), 0);
    EXPECT_EQ(Queued(), 60u);

    Record(*manager, {QStringLiteral("e60")});
    ASSERT_TRUE(WaitForRequestsTo(m_server, "/collect", 1));
    QString field;
    EXPECT_EQ(EventNames(Uploaded(0, &field)), Names("e", 0, 61));
    EXPECT_EQ(field, "data_list");
    EXPECT_EQ(Queued(), 0u);

    // An empty queue at quit sends nothing.
    manager->setquitflag();
    EXPECT_EQ(RequestsTo(m_server, "/collect").size(), 1);
}

TEST_F(SensorsManagerTest, TimerFlushSendsWhatGatheredInOrderAndNothingWhenEmpty)
{
    auto manager = Start(150ms);
    Record(*manager, {QStringLiteral("a"), QStringLiteral("b")});
    ASSERT_TRUE(WaitForRequestsTo(m_server, "/collect", 1));
    QString field;
    EXPECT_EQ(EventNames(Uploaded(0, &field)), QStringList({"a", "b"}));
    EXPECT_EQ(field, "data_list");

    // The wait spans about four rounds of the 150 ms timer, each of which finds an empty queue.
    QTest::qWait(600); // no empty upload
    EXPECT_EQ(RequestsTo(m_server, "/collect").size(), 1);

    // The form of the body is chosen anew for each upload, so a single event after a list goes
    // back to the plain data field.
    Record(*manager, {QStringLiteral("c")});
    ASSERT_TRUE(WaitForRequestsTo(m_server, "/collect", 2));
    EXPECT_EQ(EventNames(Uploaded(1, &field)), QStringList({"c"}));
    EXPECT_EQ(field, "data");
}

TEST_F(SensorsManagerTest, QuitSendsTheRestBeforeReturningAndLaterEventsStay)
{
    auto manager = Start(100ms);
    // The first event's public-address lookup may let the short timer flush it alone.
    Record(*manager, {QStringLiteral("first")});
    ASSERT_TRUE(WaitForRequestsTo(m_server, "/collect", 1));

    Record(*manager, {QStringLiteral("q1"), QStringLiteral("q2"), QStringLiteral("q3")});
    manager->setquitflag();
    // No event loop ran since: the thread was joined and the upload waited for.
    const QList<KestTest::HttpRequestRecord> uploads = RequestsTo(m_server, "/collect");
    ASSERT_EQ(uploads.size(), 2);
    EXPECT_EQ(EventNames(Uploaded(1)), QStringList({"q1", "q2", "q3"}));

    // After a quit AddEvent still queues, but nothing takes events out any more, so this one
    // stays.
    Record(*manager, {QStringLiteral("after")});
    QTest::qWait(500); // nothing is sent after the quit
    EXPECT_EQ(RequestsTo(m_server, "/collect").size(), 2);
    EXPECT_EQ(Queued(), 1u);
    // Neither a second quit nor the destructor may send the leftover event, and both must return
    // normally.
    manager->setquitflag();
    manager.reset();
    EXPECT_EQ(RequestsTo(m_server, "/collect").size(), 2);
}

TEST_F(SensorsManagerTest, QuitBeforeTheThreadRanStillSendsTheQueue)
{
    // The queue is filled before the manager exists, so no lock is needed yet. The bags carry just
    // the name, which is all that EventNames reads.
    for (const char* name : {"left1", "left2"}) {
        CSerializeDataToJson event;
        event.AddData("event", name);
        m_queue.m_vecEvents.push_back(event);
    }
    // The manager is a temporary that quits right after its construction and is destroyed at the
    // end of the statement. The upload must therefore be complete before the next line, without an
    // event loop run by the test.
    Start(kNeverFlush)->setquitflag();
    ASSERT_EQ(RequestsTo(m_server, "/collect").size(), 1);
    EXPECT_EQ(EventNames(Uploaded(0)), QStringList({"left1", "left2"}));
}

TEST_F(SensorsManagerTest, NothingLogsTheUploadedEvents)
{
    // The recorder starts before the manager, and the manager is destroyed before the messages are
    // read, so start and shutdown are covered too.
    KestTest::LogRecorder log;
    auto manager = Start(kNeverFlush);
    CSerializeDataToJson bag;
    bag.AddData("contract", "00700");
    manager->AddEvent("trade", bag);
    manager->setquitflag();
    manager.reset();

    ASSERT_EQ(RequestsTo(m_server, "/collect").size(), 1);
    const QByteArray encoded = DecodeUpload(RequestsTo(m_server, "/collect").first().body).encoded;
    for (const QString& message : log.Messages()) {
        EXPECT_FALSE(message.contains(QLatin1String(AnalyticsTestEnv::kToken))) << message.toStdString();
        EXPECT_FALSE(message.contains(QLatin1String("gzip=0"))) << message.toStdString();
        // The first 16 characters are enough to find a message that shows the body cut short.
        EXPECT_FALSE(message.contains(QString::fromLatin1(encoded.left(16)))) << message.toStdString();
    }
}

// A collector that answers late, hangs up or is not there.
enum class Collector { Slow, Dropping, Refusing };

struct CollectorCase
{
    const char* name;
    Collector collector;
};

// GoogleTest finds this function by its name and argument types and prints the parameter by name
// in failures, not as raw bytes.
void PrintTo(const CollectorCase& c, std::ostream* os) { *os << c.name; }

class BadCollectorTest : public SensorsManagerTest, public ::testing::WithParamInterface<CollectorCase>
{
};

// Listening on port 0 makes the system choose a free port; closing it again leaves a number where
// connections are refused, as long as nothing else takes it before the test connects.
quint16 ClosedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

TEST_P(BadCollectorTest, NeverHoldsTheCallerAndLosesOnlyItsBatch)
{
    const Collector collector = GetParam().collector;
    if (collector == Collector::Refusing) {
        // The environment is exchanged before the manager starts, so the manager meets just the
        // one collector.
        UseCollector(QStringLiteral("http://127.0.0.1:%1").arg(ClosedPort()));
    } else {
        HttpReply reply = HttpReply::json("{}");
        if (collector == Collector::Slow)
            reply.delayMs = 10000;
        else
            reply.drop = true;
        m_server.route("POST", "/collect", reply);
    }

    auto manager = Start(kNeverFlush);
    Record(*manager, Names("e", 0, 61));
    // The queue empties when the batch is taken for sending, not when the collector answers, so
    // this holds for all three kinds of collector.
    ASSERT_TRUE(QTest::qWaitFor([this] { return Queued() == 0; }));
    // A refused connection never reaches the test server, so there is no request to wait for.
    if (collector != Collector::Refusing) {
        ASSERT_TRUE(WaitForRequestsTo(m_server, "/collect", 1));
    }

    // Recording goes on at once while the batch is out.
    QElapsedTimer clock;
    clock.start();
    Record(*manager, {QStringLiteral("late")});
    // The bound leaves room for a busy machine yet stays far below the slow collector's ten
    // seconds, so a call that waited for the upload would fail.
    EXPECT_LT(clock.elapsed(), 500);
    EXPECT_EQ(Queued(), 1u);

    // The upload task gives up after its own wait, long before a slow collector answers.
    EXPECT_TRUE(CThreadPool::GetInstance()->waitForDone(SensorHttpClient::kUploadWaitMs + 2000));

    clock.restart();
    // The quit waits for the upload of the late event, which fails as well. Its time is therefore
    // bounded by one upload wait plus a margin, and the queue ends empty because a failed batch is
    // not put back.
    manager->setquitflag();
    EXPECT_LT(clock.elapsed(), SensorHttpClient::kUploadWaitMs + 3000);
    EXPECT_EQ(Queued(), 0u);
    if (collector != Collector::Refusing) {
        // The lost batch is not sent again: the last body carries only the newer event.
        // (Qt's transport itself resends a request once on a connection closed unanswered.)
        const int uploads = RequestsTo(m_server, "/collect").size();
        // One upload for the batch and one for the late event are the least; a resend by the
        // transport may add more. Hence each body is checked by content: it holds either all 61
        // events or the late one, never a mixture.
        ASSERT_GE(uploads, 2);
        EXPECT_EQ(EventNames(Uploaded(uploads - 1)), QStringList({"late"}));
        for (int i = 0; i < uploads; ++i) {
            const QStringList names = EventNames(Uploaded(i));
            EXPECT_TRUE(names == Names("e", 0, 61) || names == QStringList({"late"})) << i;
        }
    }
}

// The last argument supplies the suffix of each test name. GoogleTest accepts only letters, digits
// and underscores there and needs the names to be distinct.
INSTANTIATE_TEST_SUITE_P(Collectors, BadCollectorTest,
                         ::testing::Values(CollectorCase{"Slow", Collector::Slow},
                                           CollectorCase{"Dropping", Collector::Dropping},
                                           CollectorCase{"Refusing", Collector::Refusing}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SensorsManagerSingleton, ProcessRecorderUsesTheProcessQueue)
{
    HttpTestServer server;
    server.route("POST", "/collect", HttpReply::json("{}"));
    // No lookup address is given here, so the event carries the fallback address that is checked
    // at the end.
    AnalyticsTestEnv env(server.baseUrl(), QString());
    CSensorsDataManager* manager = CSensorsDataManager::GetInstance();
    EXPECT_EQ(manager, CSensorsDataManager::GetInstance());

    CSerializeDataToJson bag;
    manager->AddEvent("singleton", bag);
    {
        // The block releases the queue's mutex before the quit, whose sending side needs to take
        // the events out.
        QMutexLocker lock(&tcglobalvar::GetInstance()->m_mutex);
        ASSERT_EQ(tcglobalvar::GetInstance()->m_vecEvents.size(), 1u);
        EXPECT_EQ(tcglobalvar::GetInstance()->m_vecEvents.front().getMjsonobj(), bag.getMjsonobj());
    }
    // Events added after a quit stay in the queue, so from here on the process-wide instance
    // uploads nothing more.
    manager->setquitflag();
    ASSERT_EQ(RequestsTo(server, "/collect").size(), 1);
    const DecodedUpload upload = DecodeUpload(RequestsTo(server, "/collect").first().body);
    EXPECT_EQ(upload.json.object()[QStringLiteral("properties")].toObject()[QStringLiteral("$ip")], QJsonValue("0.0.0.0"));
}

} // namespace
