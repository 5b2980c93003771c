/*
 * Runs the socket engine against servers on the loopback interface and checks what it reports and
 * in which order. A test sets up a server, builds a SocketConfig from loopback(), and mostly
 * attaches a Probe before starting the engine, so that the first report is recorded too. The
 * server then sends, closes or falls silent, while the test waits for counts in the Probe or on
 * the server. These waits run the Qt event loop, which lets reports arrive meanwhile. The cases
 * cover framing, bad input, reconnection, time-outs, stopping and deletion, and an engine living
 * in another thread.
 */
#include "FramedTestServer.h"
#include "SocketEngine.h"

#include <QMutex>
#include <QPointer>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <random>

using KestTest::FramedTestServer;
using VornQtNetworkModule::SocketConfig;
using VornQtNetworkModule::SocketEngine;

namespace {

// Short, so that four failed attempts need only about 40 + 64 + 102 + 164 = 370 ms of waiting.
constexpr int kBaseDelayMs = 40;

// The common settings of the tests. Those that rely on heartbeats or the receive time-out replace
// the two zeros with values of their own.
SocketConfig loopback(quint16 port)
{
    SocketConfig config;
    config.host = FramedTestServer::host();
    config.port = port;
    config.connectTimeoutMs = 3000;
    config.sendTimeoutMs = 3000;
    config.receiveTimeoutMs = 0;
    config.heartbeatIntervalMs = 0;
    config.reconnectBaseDelayMs = kBaseDelayMs;
    return config;
}

// Everything an engine reports, in order, with the time it reached the owner.
class Probe : public QObject
{
public:
    // One report. Only failures fill text; value holds the Timeout kind or the reconnection delay
    // in milliseconds, depending on kind, and stays 0 otherwise.
    struct Event
    {
        QString kind;
        QString text;
        int value = 0;
        // Taken when the slot runs, not when the engine noticed the event, so differences between
        // two events include delivery latency.
        qint64 ms = 0;
    };

    explicit Probe(SocketEngine* engine)
    {
        // Connects a signal whose arguments are not needed. Only the pointer to kind is captured,
        // which works because the callers pass string literals.
        auto on = [this, engine](auto signal, const char* kind) {
            connect(engine, signal, this, [this, kind] { record(kind); });
        };
        on(&SocketEngine::connected, "connected");
        on(&SocketEngine::heartbeatDue, "heartbeatDue");
        on(&SocketEngine::remoteClosed, "remoteClosed");
        on(&SocketEngine::disconnected, "disconnected");
        connect(engine, &SocketEngine::connectFailed, this, [this](const QString& e) { record("connectFailed", e); });
        connect(engine, &SocketEngine::communicationFailed, this,
                [this](const QString& e) { record("communicationFailed", e); });
        connect(engine, &SocketEngine::networkAbnormal, this, [this](const QString& e) { record("networkAbnormal", e); });
        connect(engine, &SocketEngine::timedOut, this,
                [this](SocketEngine::Timeout which) { record("timedOut", {}, int(which)); });
        connect(engine, &SocketEngine::reconnectScheduled, this,
                [this](int delay) { record("reconnectScheduled", {}, delay); });
        // Frames are kept out of events, so the count and order of events speak of the connection
        // alone, however many frames arrive.
        connect(engine, &SocketEngine::frameReceived, this, [this](const QByteArray& f) { frames.append(f); });
    }

    // Counts from the creation of the probe on. To wait for one more event, a caller must add 1 to
    // the count it has already seen.
    int count(const QString& kind) const { return of(kind).size(); }
    QList<Event> of(const QString& kind) const
    {
        QList<Event> found;
        for (const Event& e : events)
            if (e.kind == kind)
                found.append(e);
        return found;
    }
    // Returns at once when n events are already there, and false when the time runs out first. n
    // is a total, not a number of further events.
    bool waitFor(const QString& kind, int n, int timeoutMs = 20000) const
    {
        return QTest::qWaitFor([&] { return count(kind) >= n; }, timeoutMs);
    }
    bool waitForFrames(int n, int timeoutMs = 20000) const
    {
        return QTest::qWaitFor([&] { return frames.size() >= n; }, timeoutMs);
    }

    QList<Event> events;
    QList<QByteArray> frames;

private:
    void record(const char* kind, const QString& text = {}, int value = 0)
    {
        events.append({QString::fromLatin1(kind), text, value, FramedTestServer::nowMs()});
    }
};

// A listener whose accept queue is full, so that further connection attempts hang
// unanswered instead of being refused.
class StalledListener
{
public:
    StalledListener()
    {
        // Plain sockets are used for control over the backlog: it is 0 here, and nothing calls
        // accept, so the queue does not drain.
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // The port is still 0, which lets the system choose a free one at bind. getsockname then
        // writes the chosen port back into address, and this must happen before the filler below
        // connects to that address.
        socklen_t length = sizeof(address);
        ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), length);
        ::listen(m_listener, 0);
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        // This connection takes up the place in the queue, so the engine's later attempt gets no
        // answer and can only end by its time-out.
        m_filler = ::socket(AF_INET, SOCK_STREAM, 0);
        ::connect(m_filler, reinterpret_cast<sockaddr*>(&address), length);
    }
    ~StalledListener()
    {
        ::close(m_filler);
        ::close(m_listener);
    }
    quint16 port() const { return m_port; }

private:
    int m_listener = -1;
    int m_filler = -1;
    quint16 m_port = 0;
};

} // namespace

TEST(SocketEngine, StartNeedsAHostAndAPort)
{
    struct Case
    {
        QString host;
        quint16 port;
    };
    // No host, a host of blanks only, and port 0: the first two show that blanks do not count as a
    // host.
    for (const Case& c : {Case{QString(), 9}, Case{"  ", 9}, Case{"127.0.0.1", 0}}) {
        SocketEngine engine(loopback(c.port));
        // The host is changed through setConfig on an engine that already exists, so the case also
        // needs new settings to hold for the next start.
        SocketConfig config = engine.config();
        config.host = c.host;
        engine.setConfig(config);
        EXPECT_FALSE(engine.start());
        EXPECT_FALSE(engine.errorString().isEmpty());
        EXPECT_FALSE(engine.isRunning());
        EXPECT_FALSE(engine.send("x"));
    }
}

TEST(SocketEngine, FramesSplitAtEveryBoundaryOrMergedArriveWhole)
{
    FramedTestServer server;
    SocketEngine engine(loopback(server.port()));
    Probe probe(&engine);
    EXPECT_FALSE(engine.send("too early")) << "nothing is connected yet";
    ASSERT_TRUE(engine.start());
    ASSERT_TRUE(probe.waitFor("connected", 1));
    EXPECT_TRUE(engine.isConnected());
    ASSERT_TRUE(server.waitForOpenConnections(1)); // the server has accepted it too

    QList<QByteArray> expected;
    const QByteArray payload = "split-me";
    // Eight bytes of payload and four of length make 12, so the offsets run from 1 to 11: within
    // the length, right after it at 4, and within the payload.
    const int encodedSize = payload.size() + 4;
    for (int offset = 1; offset < encodedSize; ++offset) {
        // The offset is added to the payload so that each frame differs and a lost, doubled or
        // swapped one shows in the comparison.
        const QByteArray numbered = payload + QByteArray::number(offset);
        server.sendSplit(numbered, offset);
        expected.append(numbered);
    }
    server.sendBytewise("one byte at a time");
    expected.append("one byte at a time");
    // Larger than one read, with an empty frame and a frame cut across two writes.
    const QByteArray big(200 * 1024, 'B');
    const QList<QByteArray> merged = {"m1", QByteArray(), big, "m2"};
    server.sendMerged(merged);
    expected += merged;
    const QByteArray tail = FramedTestServer::frame("head") + FramedTestServer::frame("straddles");
    // The frame of "head" takes 8 bytes, so a cut at 11 falls three bytes into the length of the
    // second frame.
    server.sendChunks({tail.left(11), tail.mid(11)});
    expected += QList<QByteArray>{"head", "straddles"};

    ASSERT_TRUE(probe.waitForFrames(expected.size()));
    EXPECT_EQ(probe.frames, expected);

    // And the other way: what the engine sends arrives as the same frames.
    for (const QByteArray& frame : merged)
        EXPECT_TRUE(engine.send(frame));
    ASSERT_TRUE(server.waitForFrames(merged.size()));
    // An exact match also shows that the refused "too early" was not stored and sent after
    // connecting.
    EXPECT_EQ(server.frames(), merged);
    EXPECT_EQ(probe.count("disconnected"), 0);
}

TEST(SocketEngine, OversizedLengthClosesTheConnectionWithAReport)
{
    struct Case
    {
        quint32 limit;
        quint32 announced;
    };
    // One byte above a small limit, and the largest length four bytes can hold against the default
    // limit.
    for (const Case& c : {Case{1024, 1025}, Case{VornQtNetworkModule::kDefaultMaxFrameSize, 0xFFFFFFFFu}}) {
        FramedTestServer server;
        SocketConfig config = loopback(server.port());
        config.maxFrameSize = c.limit;
        SocketEngine engine(config);
        Probe probe(&engine);
        ASSERT_TRUE(engine.start());
        ASSERT_TRUE(server.waitForOpenConnections(1));

        // Only four bytes follow the bad length, so the report has to come from the announced
        // number, not from a body that has arrived.
        server.sendRaw(FramedTestServer::frame("before") + FramedTestServer::header(c.announced) + "junk");
        ASSERT_TRUE(probe.waitFor("communicationFailed", 1));
        const QString report = probe.of("communicationFailed").front().text;
        EXPECT_TRUE(report.contains(QString::number(c.announced)) && report.contains(QString::number(c.limit)))
            << qPrintable(report);
        EXPECT_EQ(probe.frames, QList<QByteArray>{"before"});
        // The probe counts both connections: the first one and the one made after the refusal.
        ASSERT_TRUE(probe.waitFor("connected", 2)) << "the engine came back";
        ASSERT_TRUE(server.waitForConnections(2));
        EXPECT_TRUE(server.waitForOpenConnections(1)) << "and dropped the first connection";
        EXPECT_EQ(probe.count("disconnected"), 1);
    }
}

TEST(SocketEngine, GarbageNeverCrashesAndTheNextConnectionWorks)
{
    FramedTestServer server;
    SocketConfig config = loopback(server.port());
    config.maxFrameSize = 4096; // so that some garbage lengths pass and some do not
    config.reconnectBaseDelayMs = 5;
    config.reconnectMaxDelayMs = 50;
    SocketEngine engine(config);
    Probe probe(&engine);
    server.setChunkGapMs(1);
    ASSERT_TRUE(engine.start());

    // A fixed seed keeps the random content the same from run to run, so a failing round can be
    // repeated.
    std::mt19937 random(2024);
    auto between = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    auto randomBytes = [&random](int size) {
        QByteArray bytes(size, Qt::Uninitialized);
        for (char& byte : bytes)
            byte = char(random());
        return bytes;
    };
    const int rounds = 20;
    QList<QByteArray> wellFormed;
    for (int round = 1; round <= rounds; ++round) {
        // Round n belongs to the server's connection n, so a round starts only after the engine
        // has come back from the one before.
        ASSERT_TRUE(server.waitForConnections(round));
        QByteArray stream;
        if (round % 2) {
            // Junk from the first byte on: the length it starts with is absurd.
            stream = randomBytes(between(4, 6000));
        } else {
            // Frames of random content, the last one cut short by the close.
            for (int i = 0; i < 4; ++i) {
                // The largest payload, 4096 bytes, is exactly the limit set above and must still
                // be accepted.
                const QByteArray payload = randomBytes(between(0, 4096));
                stream += FramedTestServer::frame(payload);
                wellFormed.append(payload);
            }
            const QByteArray cut = randomBytes(between(0, 4000));
            // Announces 1 to 96 bytes more than it sends. As cut has at most 4000, the length
            // stays within the limit of 4096: the engine waits for the rest, and the close ends
            // the round rather than a refusal.
            stream += FramedTestServer::header(quint32(cut.size() + between(1, 96))) + cut;
        }
        QList<QByteArray> chunks;
        for (int at = 0; at < stream.size();) {
            chunks.append(stream.mid(at, between(1, 2000)));
            // mid returns less than asked at the end of the stream, so the position moves by the
            // size really taken.
            at += chunks.last().size();
        }
        // Addressed by id: the engine may already be back on a new connection when a
        // round's close goes out.
        server.sendChunks(chunks, round);
        server.closeConnections(round);
        ASSERT_TRUE(probe.waitFor("disconnected", round)) << "round " << round;
    }
    // Ten odd rounds end by a refused length and ten even ones by the server's close; each loss
    // must be reported under its own cause only.
    EXPECT_EQ(probe.count("communicationFailed"), rounds / 2);
    EXPECT_EQ(probe.count("remoteClosed"), rounds / 2);
    EXPECT_EQ(probe.frames, wellFormed) << "whole frames only, never the cut one";

    ASSERT_TRUE(server.waitForConnections(rounds + 1));
    ASSERT_TRUE(probe.waitFor("connected", rounds + 1));
    // Without this, the wait for one frame below would be met by the frames of the earlier rounds.
    probe.frames.clear();
    server.sendFrame("clean");
    ASSERT_TRUE(probe.waitForFrames(1));
    EXPECT_EQ(probe.frames, QList<QByteArray>{"clean"});
}

// Each way of losing the server leads to reconnects spaced by the back-off, and to a
// working connection once the server behaves again.
TEST(SocketEngine, ReconnectsWithBackoffUntilTheServerReturns)
{
    struct Case
    {
        const char* name;
        // The kind under which the Probe records this failure; it must match the text passed to
        // record, since the events are looked up by it.
        const char* cause;
        std::function<void(FramedTestServer&)> breakServer;
        std::function<void(FramedTestServer&)> healServer;
    };
    const Case cases[] = {
        {"server closes", "remoteClosed", [](FramedTestServer& s) { s.setCloseOnAccept(true); },
         [](FramedTestServer& s) { s.setCloseOnAccept(false); }},
        {"connection refused", "connectFailed", [](FramedTestServer& s) { s.stopListening(); },
         [](FramedTestServer& s) { ASSERT_TRUE(s.resumeListening()); }},
        {"silent server", "timedOut", [](FramedTestServer& s) { s.setSilent(true); },
         [](FramedTestServer& s) { s.setSilent(false); }},
    };
    const int failures = 4;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FramedTestServer server;
        // A healthy server answers every heartbeat, which is what keeps a connection alive.
        server.setFrameHandler([&server](int id, const QByteArray& payload) { server.sendFrame("re:" + payload, id); });
        SocketConfig config = loopback(server.port());
        // A loaded machine may hold a heartbeat's answer back for a while: the receive
        // time-out leaves ten heartbeats of room, so only a silent server trips it.
        config.receiveTimeoutMs = 500;
        config.heartbeatIntervalMs = 50;
        SocketEngine engine(config);
        Probe probe(&engine);
        // The engine only says that a heartbeat is due; sending one is up to its owner. The
        // handler above answers it with "re:heartbeat".
        QObject::connect(&engine, &SocketEngine::heartbeatDue, &engine, [&engine] { engine.send("heartbeat"); });
        c.breakServer(server);
        ASSERT_TRUE(engine.start());

        ASSERT_TRUE(probe.waitFor("reconnectScheduled", failures));
        const QList<Probe::Event> causes = probe.of(c.cause);
        // Each scheduled reconnection follows a loss, so four of them need at least four reports
        // of this cause.
        ASSERT_GE(causes.size(), failures);
        if (QLatin1String(c.cause) == QLatin1String("timedOut")) {
            EXPECT_EQ(causes.front().value, int(SocketEngine::Timeout::Receive));
        }
        // In the closing and the silent case the engine does connect in between, yet the delays
        // must keep growing: a connection alone does not start the back-off afresh.
        const QList<Probe::Event> delays = probe.of("reconnectScheduled");
        double nominal = kBaseDelayMs;
        // The nominal delays are 40, 64, 102.4 and 163.84 ms. Two milliseconds of slack allow for
        // rounding, so the first may lie between 30 and 50.
        for (int i = 0; i < failures; ++i, nominal *= 1.6) {
            EXPECT_GE(delays[i].value, nominal * 0.8 - 2) << "attempt " << i;
            EXPECT_LE(delays[i].value, nominal * 1.2 + 2) << "attempt " << i;
        }
        // The engine really waits between attempts. Reports reach this thread with some
        // latency each, so only the whole span is held against the sum of the delays.
        int waited = 0;
        // Between four losses lie three waits, so the last delay is left out; it only begins after
        // the fourth loss.
        for (int i = 0; i + 1 < failures; ++i)
            waited += delays[i].value;
        EXPECT_GE(causes[failures - 1].ms - causes[0].ms, waited - 15);
        if (QLatin1String(c.cause) == QLatin1String("connectFailed")) {
            EXPECT_EQ(probe.count("connected"), 0);
            EXPECT_EQ(probe.count("heartbeatDue"), 0) << "no heartbeat without a connection";
        }

        c.healServer(server);
        // Failed attempts may have been counted as connected already, so the wait asks for one
        // more than there are now.
        const int connectedBefore = probe.count("connected");
        ASSERT_TRUE(probe.waitFor("connected", connectedBefore + 1));
        // The echo shows that traffic passes both ways again, which the check of the base delay
        // further down builds on.
        ASSERT_TRUE(QTest::qWaitFor([&] { return probe.frames.contains("re:heartbeat"); }, 20000));
        // Several receive time-outs' worth of heartbeat traffic keeps it up.
        const int lossesBefore = probe.count(c.cause);
        QTest::qWait(1500); // no loss of the connection in this time
        EXPECT_TRUE(engine.isConnected());
        EXPECT_EQ(probe.count(c.cause), lossesBefore);

        // The server proved healthy, so the next outage starts from the base delay again.
        const int scheduled = probe.count("reconnectScheduled");
        server.closeConnections();
        ASSERT_TRUE(probe.waitFor("reconnectScheduled", scheduled + 1));
        // The earlier count is the index of the new event. From the base delay it is at most 49
        // ms; a fifth step of growth would be about 262 ms, or 209 at the least.
        EXPECT_LE(probe.of("reconnectScheduled")[scheduled].value, kBaseDelayMs * 1.2 + 1);
    }
}

TEST(SocketEngine, ConnectAndSendTimeOut)
{
    {
        StalledListener stalled;
        SocketConfig config = loopback(stalled.port());
        // Well below the 3000 ms of loopback(), so the attempt is given up soon.
        config.connectTimeoutMs = 200;
        SocketEngine engine(config);
        Probe probe(&engine);
        ASSERT_TRUE(engine.start());
        ASSERT_TRUE(probe.waitFor("reconnectScheduled", 1));
        // The time-out has to be the first report: an attempt that hangs was not connected, so
        // nothing comes before it.
        EXPECT_EQ(probe.events.front().kind, "timedOut");
        EXPECT_EQ(probe.events.front().value, int(SocketEngine::Timeout::Connect));
        EXPECT_EQ(probe.count("connected"), 0);
    }
    {
        FramedTestServer server;
        // A server that does not read lets the socket buffers fill up, after which the engine can
        // write no more and its send time-out runs out.
        server.setReadingPaused(true);
        SocketConfig config = loopback(server.port());
        config.sendTimeoutMs = 200;
        SocketEngine engine(config);
        Probe probe(&engine);
        ASSERT_TRUE(engine.start());
        ASSERT_TRUE(probe.waitFor("connected", 1));
        // Far more than the loopback buffers take while nobody reads.
        const QByteArray chunk(1024 * 1024, 'S');
        for (int i = 0; i < 64; ++i)
            engine.send(chunk);
        ASSERT_TRUE(probe.waitFor("reconnectScheduled", 1));
        QStringList kinds;
        for (const Probe::Event& e : probe.events)
            kinds.append(e.kind);
        // Only the first four reports are compared, since the engine may already have connected
        // again by now.
        EXPECT_EQ(kinds.mid(0, 4), (QStringList{"connected", "timedOut", "disconnected", "reconnectScheduled"}));
        EXPECT_EQ(probe.of("timedOut").front().value, int(SocketEngine::Timeout::Send));
    }
}

TEST(SocketEngine, NothingIsReportedAfterStopOrDestruction)
{
    FramedTestServer server;
    SocketEngine engine(loopback(server.port()));
    Probe probe(&engine);
    ASSERT_TRUE(engine.start());
    ASSERT_TRUE(server.waitForOpenConnections(1));

    // Stopped from the first frame's slot, with the rest of a flood read and queued.
    QList<QByteArray> flood;
    for (int i = 0; i < 2000; ++i)
        flood.append(QByteArray(100, char('a' + i % 26)));
    // Connected after the probe, whose slot therefore runs first: the first frame is recorded
    // before the engine is stopped.
    const QMetaObject::Connection stopper =
        QObject::connect(&engine, &SocketEngine::frameReceived, &engine, [&engine] { engine.stop(); });
    server.sendMerged(flood);
    ASSERT_TRUE(probe.waitForFrames(1));
    // Otherwise the stopper would end the engine again at the first frame after its next start.
    QObject::disconnect(stopper);
    const int eventsAtStop = probe.events.size();
    QTest::qWait(150); // nothing more is reported
    EXPECT_EQ(probe.frames.size(), 1);
    // Only growth is checked, so reports made up to this moment do not matter.
    EXPECT_EQ(probe.events.size(), eventsAtStop);
    EXPECT_FALSE(engine.isConnected());
    EXPECT_TRUE(server.waitForOpenConnections(0));

    // The same engine starts again.
    ASSERT_TRUE(engine.start());
    ASSERT_TRUE(probe.waitFor("connected", 2));

    // Deleted from inside its own frame signal, with more frames of the batch still due.
    auto* doomed = new SocketEngine(loopback(server.port()));
    // Becomes null when the engine is destroyed, which the plain pointer cannot tell.
    QPointer<SocketEngine> watch(doomed);
    int seen = 0;
    // The slot deletes the sender while its signal is being emitted, so the engine must not touch
    // its own members afterwards. Counting comes first, and y and z must not raise the count to 2.
    QObject::connect(doomed, &SocketEngine::frameReceived, [&seen, doomed] {
        ++seen;
        delete doomed;
    });
    ASSERT_TRUE(doomed->start());
    ASSERT_TRUE(server.waitForOpenConnections(2));
    // The restarted engine is connected as well, so the frames are addressed to the newest
    // connection.
    server.sendMerged({"x", "y", "z"}, server.connectionCount());
    ASSERT_TRUE(QTest::qWaitFor([&] { return watch.isNull(); }, 3000));
    QTest::qWait(50); // no frame after the deletion
    EXPECT_EQ(seen, 1);

    // Deleted while attempts are failing and reconnecting.
    server.stopListening();
    auto* retrying = new SocketEngine(loopback(server.port()));
    Probe retryProbe(retrying);
    ASSERT_TRUE(retrying->start());
    // After the second report the engine is waiting for its next attempt, so the delete below
    // meets a pending reconnection.
    ASSERT_TRUE(retryProbe.waitFor("reconnectScheduled", 2));
    delete retrying;
    // The second delay is nominally 64 ms and at most about 77, so 100 ms outlast the moment at
    // which the attempt would have been made.
    QTest::qWait(100); // its pending reconnection must not fire

}

// An owner that decodes off the GUI thread moves the engine to a thread of its own and
// still sends from the GUI thread.
TEST(SocketEngine, ReportsInTheThreadItLivesInAndTakesSendsFromAnyThread)
{
    FramedTestServer server;
    server.setFrameHandler([&server](int id, const QByteArray& payload) { server.sendFrame("re:" + payload, id); });
    QThread decoding;
    decoding.start();
    auto* engine = new SocketEngine(loopback(server.port()));
    // Moved before it is started, while it still belongs to this thread: Qt lets an object be
    // pushed to another thread only from its own.
    engine->moveToThread(&decoding);

    // Guards frames and allOnDecodingThread, which the slot writes in the decoding thread and this
    // thread reads.
    QMutex mutex;
    QList<QByteArray> frames;
    bool allOnDecodingThread = true;
    // The engine is also the context object, so the slot runs in the engine's thread. An object of
    // the test's thread in its place would bring the frames here.
    QObject::connect(engine, &SocketEngine::frameReceived, engine, [&](const QByteArray& frame) {
        QMutexLocker lock(&mutex);
        allOnDecodingThread = allOnDecodingThread && QThread::currentThread() == &decoding;
        frames.append(frame);
    });
    // Runs start in the engine's own thread and waits until it has returned. Such a blocking call
    // would deadlock if made from that thread itself.
    QMetaObject::invokeMethod(engine, [engine] { engine->start(); }, Qt::BlockingQueuedConnection);
    ASSERT_TRUE(QTest::qWaitFor([engine] { return engine->isConnected(); }, 5000));
    for (int i = 0; i < 50; ++i)
        EXPECT_TRUE(engine->send(QByteArray::number(i)));
    ASSERT_TRUE(QTest::qWaitFor([&] { QMutexLocker lock(&mutex); return frames.size() == 50; }, 5000));
    {
        QMutexLocker lock(&mutex);
        EXPECT_TRUE(allOnDecodingThread);
        // First and last answer in their places, with 50 in all, show that sends from this thread
        // keep their order.
        EXPECT_EQ(frames.front(), "re:0");
        EXPECT_EQ(frames.back(), "re:49");
    }
    // Deleted in the thread it lives in, and before quit: once the event loop has ended, the
    // blocking call would wait for ever. wait then makes sure the thread has finished before
    // decoding is destroyed.
    QMetaObject::invokeMethod(engine, [engine] { delete engine; }, Qt::BlockingQueuedConnection);
    decoding.quit();
    decoding.wait();
}
