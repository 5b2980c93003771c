// The running instance's side of the message channel, in this process, against raw
// local-socket peers and against the test program as a later start.
#include "LogRecorder.h"
#include "ProbeProcess.h"
#include "QtLocalPeer.h"
#include "SingleAppFixture.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QtEndian>

#include <cerrno>
#include <cstring>
#include <memory>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// A local-socket client that sends exactly the bytes it is given, never blocking.
class RawPeer
{
public:
    // Connects at once. The encoded path has to be shorter than sun_path (108 bytes on Linux), and
    // the zeroed address supplies its terminating null.
    explicit RawPeer(const QString& path)
    {
        m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        const QByteArray native = QFile::encodeName(path);
        std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
        // A local connect succeeds as soon as the connection is queued, before the instance
        // accepts it, so this works although the instance lives in the same thread.
        m_connected = ::connect(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~RawPeer() { Close(); }
    RawPeer(const RawPeer&) = delete;
    RawPeer& operator=(const RawPeer&) = delete;

    bool Connected() const { return m_connected; }

    // Sends all of `bytes` while the event loop runs; false when the instance hung up.
    bool Send(const QByteArray& bytes)
    {
        qsizetype sent = 0;
        return QTest::qWaitFor(
            [&] {
                // Without MSG_NOSIGNAL, writing after the instance hung up would raise SIGPIPE and
                // end the whole test program.
                const ssize_t n = ::send(m_fd, bytes.constData() + sent, size_t(bytes.size() - sent),
                                         MSG_NOSIGNAL | MSG_DONTWAIT);
                // A partial send moves the offset on; a full buffer or an interruption is tried
                // again at the next poll, after the event loop let the instance read. Any other
                // error ends the wait early, and the comparison after it then yields false.
                if (n > 0)
                    sent += n;
                else if (n < 0 && errno != EAGAIN && errno != EINTR)
                    return true;
                return sent == bytes.size();
            },
            10000)
            && sent == bytes.size();
    }

    // Everything the instance sent so far; `closed` tells whether it also hung up.
    QByteArray Received(bool* closed = nullptr)
    {
        char buffer[256];
        for (;;) {
            const ssize_t n = ::recv(m_fd, buffer, sizeof buffer, MSG_DONTWAIT);
            if (n > 0) {
                m_received.append(buffer, int(n));
                continue;
            }
            // Zero is an orderly hang-up. Errors such as a reset count as one too, while EAGAIN
            // only means that nothing is there yet.
            if (n == 0 || (errno != EAGAIN && errno != EINTR))
                m_closed = true;
            break;
        }
        if (closed)
            *closed = m_closed;
        return m_received;
    }

    void Close()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        // Makes a second call harmless, as when the destructor follows an explicit Close().
        m_fd = -1;
    }

private:
    int m_fd = -1;
    bool m_connected = false;
    bool m_closed = false;
    // Grows over all Received() calls, so a caller can compare the whole reply while polling.
    QByteArray m_received;
};

// Builds a message as it goes over the wire: a 4-byte big-endian length, then the body. The length
// is given apart from the body so that it can lie: Frame(100, 50 bytes) announces 50 bytes that
// never come.
QByteArray Frame(quint32 length, const QByteArray& body)
{
    QByteArray frame(4, '\0');
    qToBigEndian<quint32>(length, frame.data());
    return frame + body;
}

QByteArray Frame(const QByteArray& body)
{
    return Frame(quint32(body.size()), body);
}

// Peak virtual size of this process, in KiB.
qint64 VmPeakKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        // A line such as "VmPeak:   123456 kB" loses its 7-character label and the blanks, and the
        // part before the next space gives 123456.
        if (line.startsWith("VmPeak:"))
            return line.mid(7).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

class LocalPeerTest : public SingleAppFixture
{
protected:
    // The instance of `id` in this process.
    std::unique_ptr<QtLocalPeer> Instance(const QString& id)
    {
        auto peer = std::make_unique<QtLocalPeer>(nullptr, id);
        // EXPECT rather than ASSERT, because a fatal assertion of GoogleTest needs a function
        // returning void.
        EXPECT_FALSE(peer->otherInstanceHoldsLock());
        return peer;
    }
};

TEST_F(LocalPeerTest, OnlyProcessThatSendsBecomesTheInstanceAndHearsTheNextStart)
{
    QtLocalPeer peer(nullptr, QStringLiteral("lonely"));
    QSignalSpy received(&peer, &QtLocalPeer::messageReceived);
    EXPECT_FALSE(peer.sendMessage(QStringLiteral("anyone?"), 1000));
    EXPECT_FALSE(peer.otherInstanceHoldsLock());

    ProbeProcess later(Environment());
    later.Start({QStringLiteral("--id"), QStringLiteral("lonely"), QStringLiteral("--send"),
                 QStringLiteral("更新 \"now\"")});
    // This wait keeps the event loop running, which the peer above needs to answer; a blocking
    // wait would leave the later start without its ack.
    EXPECT_EQ(later.WaitForExit(), 0);
    EXPECT_EQ(later.Lines(), QStringList{QStringLiteral("ack")});
    // The signal may already have come during the wait for the exit, and wait() would only see a
    // new one, so the count is looked at first.
    ASSERT_TRUE(received.count() == 1 || received.wait(5000));
    EXPECT_EQ(received.at(0).at(0).toString(), QStringLiteral("更新 \"now\""));
}

TEST_F(LocalPeerTest, BadPeersNeitherStallNorExhaustTheInstanceAndGoodMessagesStillArrive)
{
    const auto peer = Instance(QStringLiteral("raw"));
    const QString path = SocketPath(QStringLiteral("qtsingleapp-raw-") + IdDigest("raw"));
    QSignalSpy received(peer.get(), &QtLocalPeer::messageReceived);
    KestTest::LogRecorder log;

    // A timer of the GUI thread: the longest pause between its ticks shows any blocking.
    QElapsedTimer sinceTick;
    qint64 longestGap = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        // restart() returns the milliseconds since the previous tick; a handler that blocked for 3
        // s would show up here as a gap of about 3000.
        longestGap = std::max(longestGap, sinceTick.restart());
    });
    sinceTick.start();
    ticker.start(20);
    const qint64 peakBefore = VmPeakKiB();

    struct Case
    {
        const char* name;
        QByteArray bytes;
        bool closeAfterSending;
    };
    // The lengths probe the edges: all bits set, the sign bit of a 32-bit integer, and 65537, one
    // above the limit. The others stop inside the body, inside the 4-byte length, or before any
    // byte.
    const Case cases[] = {
        {"4 GiB length", Frame(0xffffffffu, QByteArray(1000, 'x')), false},
        {"2 GiB length", Frame(0x80000000u, QByteArray(1000, 'x')), false},
        {"64 KiB + 1 bytes", Frame(QByteArray(64 * 1024 + 1, 'x')), false},
        {"half a message, then silence", Frame(100, QByteArray(50, 'x')), false},
        {"half a length, then silence", QByteArray("\0\0", 2), false},
        {"connect and close", QByteArray(), true},
        {"half a message, then closed", Frame(100, QByteArray(50, 'x')), true},
    };
    // Keeps the silent peers connected side by side until the end, so their deadlines run together
    // and not one after the other.
    std::vector<std::unique_ptr<RawPeer>> peers;
    for (const Case& c : cases) {
        peers.push_back(std::make_unique<RawPeer>(path));
        ASSERT_TRUE(peers.back()->Connected()) << c.name;
        peers.back()->Send(c.bytes);  // the instance may hang up before it has all
        if (c.closeAfterSending)
            peers.back()->Close();
    }
    // Every connection gets at most its deadline (5 s): then the instance hangs up on each
    // and says so once per connection.
    const auto allEnded = [&] {
        for (size_t i = 0; i < peers.size(); ++i) {
            // A peer that closed its own socket has nothing left to poll; only its warning is
            // counted.
            if (cases[i].closeAfterSending)
                continue;
            bool closed = false;
            peers[i]->Received(&closed);
            if (!closed)
                return false;
        }
        return log.Messages(QtWarningMsg).filter(QStringLiteral("QtLocalPeer: Message reception failed")).size()
               >= int(std::size(cases));
    };
    EXPECT_TRUE(QTest::qWaitFor(allEnded, 5000 + 15000));

    EXPECT_EQ(received.count(), 0);
    for (size_t i = 0; i < peers.size(); ++i) {
        if (cases[i].closeAfterSending)
            continue;
        SCOPED_TRACE(cases[i].name);
        bool closed = false;
        EXPECT_EQ(peers[i]->Received(&closed), QByteArray());
        EXPECT_TRUE(closed);
    }
    // The wait above accepts more warnings than cases; this exact count catches a connection
    // reported twice.
    EXPECT_EQ(log.Messages(QtWarningMsg).filter(QStringLiteral("QtLocalPeer: Message reception failed")).size(),
              int(std::size(cases)));
    EXPECT_LT(longestGap, 2000);
    // The limit is 256 MiB in KiB. The peak never falls, so even a 2 GiB buffer (2097152 KiB) that
    // was allocated and freed again would show.
    EXPECT_LT(VmPeakKiB() - peakBefore, 256 * 1024);

    // The largest message allowed, and one that comes in pieces.
    QByteArray largest(64 * 1024, 'm');
    // Six bytes replace six, so the body stays at exactly 65536 bytes while its start differs from
    // the rest.
    largest.replace(0, 6, "first ");
    RawPeer whole(path);
    ASSERT_TRUE(whole.Send(Frame(largest)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return whole.Received() == "ack"; }, 5000));
    ASSERT_TRUE(received.count() == 1 || received.wait(5000));
    EXPECT_EQ(received.at(0).at(0).toString().toUtf8(), largest);

    RawPeer pieces(path);
    const QByteArray frame = Frame("Active UpdateWindow");
    // The frame has 4 + 19 = 23 bytes and goes out in 8 pieces. The first ends inside the length,
    // the second carries its last byte and two of the body, and the last has only 2 bytes.
    for (int at = 0; at < frame.size(); at += 3) {
        ASSERT_TRUE(pieces.Send(frame.mid(at, 3)));
        QTest::qWait(30); // the pieces arrive apart
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return pieces.Received() == "ack"; }, 5000));
    ASSERT_TRUE(received.count() == 2 || received.wait(5000));
    EXPECT_EQ(received.at(1).at(0).toString(), QStringLiteral("Active UpdateWindow"));
    EXPECT_LT(longestGap, 2000);
}

TEST_F(LocalPeerTest, OversizedMessageIsRefusedBySenderAtOnce)
{
    const auto instance = Instance(QStringLiteral("big"));
    QtLocalPeer sender(nullptr, QStringLiteral("big"));
    QSignalSpy received(instance.get(), &QtLocalPeer::messageReceived);
    KestTest::LogRecorder log;
    // Each 'x' is one byte in UTF-8, so this is 65537 bytes, one more than the limit named in the
    // warning.
    EXPECT_FALSE(sender.sendMessage(QString(64 * 1024 + 1, QLatin1Char('x')), 5000));
    QTest::qWait(100); // nothing reaches the instance

    EXPECT_EQ(received.count(), 0);
    EXPECT_EQ(log.Messages(QtWarningMsg).filter(QStringLiteral("longer than 65536")).size(), 1);
}

} // namespace
