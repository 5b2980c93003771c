// Frames per second through the socket engine on loopback, against a plain blocking reader
// of the same frames from the same sender in the same run. Both stay connected across
// rounds, as the quote connection does. Runs alternate; the ratio of the medians is printed
// at the end.
#include "InterleavedRuns.h"
#include "RatioReporter.h"
#include "SocketEngine.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QLoggingCategory>
#include <QtEndian>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdio>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using VornQtNetworkModule::SocketConfig;
using VornQtNetworkModule::SocketEngine;

namespace {

// The bytes of a round stay about the same for every payload size; the number of frames changes
// instead.
constexpr int kStreamBytes = 16 * 1024 * 1024;

int framesFor(int payloadSize)
{
    // Whole frames only, the four prefix bytes included: 64-byte payloads give 16777216 / 68 =
    // 246723 frames.
    return kStreamBytes / (payloadSize + 4);
}

QByteArray encodedStream(int payloadSize)
{
    // The fill covers prefix and payload, then the first four bytes are overwritten with the
    // payload's length, which leaves the prefix out: 64 becomes 00 00 00 40.
    QByteArray frame(payloadSize + 4, 'q');
    qToBigEndian<quint32>(quint32(payloadSize), frame.data());
    QByteArray stream;
    stream.reserve(framesFor(payloadSize) * frame.size());
    for (int i = 0; i < framesFor(payloadSize); ++i)
        stream += frame;
    return stream;
}

// Listens on loopback for one client and writes the whole stream to it on each round.
class Sender
{
public:
    explicit Sender(const QByteArray& stream) : m_stream(stream)
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        // The zeroed address leaves the port at 0, so the system picks a free one; getsockname
        // reads it back for the client.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), length);
        ::listen(m_listener, 1);
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        // The thread starts once the socket listens and the port is known. A client may connect
        // before accept is reached, because the listen queue holds it.
        m_thread = std::thread([this] { serve(); });
    }
    ~Sender()
    {
        {
            // The flag is set under the lock so that the thread cannot miss it between testing its
            // condition and going to sleep. The shutdown after it is for a thread still in accept,
            // which on Linux then returns with an error; the join comes before the close, so the
            // descriptor stays valid while the thread may use it.
            std::lock_guard<std::mutex> lock(m_mutex);
            m_done = true;
        }
        m_wake.notify_all();
        ::shutdown(m_listener, SHUT_RDWR);
        m_thread.join();
        ::close(m_listener);
    }

    quint16 port() const { return m_port; }

    void sendRound()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // A count rather than a flag, so a round asked for while another is being sent is
            // kept.
            ++m_rounds;
        }
        m_wake.notify_all();
    }

private:
    void serve()
    {
        const int client = ::accept(m_listener, nullptr, nullptr);
        if (client < 0)
            return;
        for (;;) {
            std::unique_lock<std::mutex> lock(m_mutex);
            // The condition covers a notification that came before the wait as well as a spurious
            // wakeup.
            m_wake.wait(lock, [this] { return m_done || m_rounds > 0; });
            if (m_done)
                break;
            --m_rounds;
            // Sending blocks when the reader is slow, so it runs without the lock; otherwise
            // sendRound and the destructor would wait for it.
            lock.unlock();
            for (int at = 0; at < m_stream.size();) {
                // One call may take only part of the data, so the next goes on from the new
                // offset. MSG_NOSIGNAL turns a closed connection into an error return instead of a
                // signal that ends the process.
                const ssize_t sent = ::send(client, m_stream.constData() + at, size_t(m_stream.size() - at), MSG_NOSIGNAL);
                if (sent <= 0)
                    break;
                at += int(sent);
            }
        }
        ::close(client);
    }

    const QByteArray m_stream;
    int m_listener = -1;
    quint16 m_port = 0;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    int m_rounds = 0;
    bool m_done = false;
    std::thread m_thread;
};

// The reference: one thread, blocking reads, each frame copied out as the engine does.
class BlockingReader
{
public:
    explicit BlockingReader(quint16 port)
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(port);
        // After a failed connect, read returns 0 frames and BM_Frames reports the loss.
        m_connected = ::connect(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    }
    ~BlockingReader() { ::close(m_fd); }

    int read(int expected)
    {
        int frames = 0;
        while (m_connected && frames < expected) {
            const ssize_t got = ::recv(m_fd, m_buffer.data(), m_buffer.size(), 0);
            if (got <= 0)
                break;
            // A receive can end anywhere in a frame, so bytes are gathered here and an unfinished
            // frame waits for the next receive.
            m_pending.insert(m_pending.end(), m_buffer.data(), m_buffer.data() + got);
            std::size_t at = 0;
            while (m_pending.size() - at >= 4) {
                const quint32 length = qFromBigEndian<quint32>(m_pending.data() + at);
                // Compares the payload with what lies behind the prefix: with 10 bytes pending and
                // a length of 64, 6 is less than 64 and the frame waits.
                if (m_pending.size() - at - 4 < length)
                    break;
                const QByteArray frame(m_pending.data() + at + 4, int(length));
                benchmark::DoNotOptimize(frame.constData());
                at += 4 + length;
                ++frames;
            }
            // Erasing once per receive moves the remainder once instead of after every frame. A
            // full 64 KiB buffer read from an empty start holds 963 frames of 68 bytes and leaves
            // 52 bytes.
            m_pending.erase(m_pending.begin(), m_pending.begin() + std::ptrdiff_t(at));
        }
        return frames;
    }

private:
    int m_fd = -1;
    bool m_connected = false;
    std::vector<char> m_buffer = std::vector<char>(64 * 1024);
    std::vector<char> m_pending;
};

// The engine delivers to this thread's event loop, as it does to the data center.
class EngineReader
{
public:
    explicit EngineReader(quint16 port)
    {
        SocketConfig config;
        config.host = QStringLiteral("127.0.0.1");
        config.port = port;
        config.heartbeatIntervalMs = 0;
        config.receiveTimeoutMs = 0;
        m_engine.setConfig(config);
        // With the loop as context the handler runs in this thread, whichever thread emits, so the
        // counters need no lock.
        QObject::connect(&m_engine, &SocketEngine::frameReceived, &m_loop, [this](const QByteArray& frame) {
            benchmark::DoNotOptimize(frame.constData());
            if (++m_frames == m_expected)
                m_loop.quit();
        });
        // Either outcome ends the wait in the constructor. The disconnect also ends a later read
        // early, which then returns a short count instead of hanging.
        QObject::connect(&m_engine, &SocketEngine::connected, &m_loop, &QEventLoop::quit);
        QObject::connect(&m_engine, &SocketEngine::disconnected, &m_loop, &QEventLoop::quit);
        m_engine.start();
        m_loop.exec();
    }

    int read(int expected)
    {
        // The round is already under way, but the handler needs this thread, so the counters can
        // be set before the loop runs.
        m_frames = 0;
        m_expected = expected;
        if (m_engine.isConnected())
            m_loop.exec();
        return m_frames;
    }

private:
    SocketEngine m_engine;
    QEventLoop m_loop;
    int m_frames = 0;
    int m_expected = -1;
};

template <typename Reader>
void BM_Frames(benchmark::State& state)
{
    const int payloadSize = int(state.range(0));
    const QByteArray stream = encodedStream(payloadSize);
    const int expected = framesFor(payloadSize);
    // The reader needs the sender's port, and being declared later it is destroyed first.
    Sender sender(stream);
    Reader reader(sender.port());
    for (auto _ : state) {
        sender.sendRound();
        // Reading the full count before the next round leaves no frames of one round to be counted
        // in another.
        if (reader.read(expected) != expected) {
            state.SkipWithError("lost frames");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * expected);
    state.SetBytesProcessed(state.iterations() * stream.size());
}

void BM_Engine(benchmark::State& state) { BM_Frames<EngineReader>(state); }
void BM_BlockingReader(benchmark::State& state) { BM_Frames<BlockingReader>(state); }

} // namespace

// Real time, because the sender works in its own thread and the reader spends time waiting,
// neither of which this thread's CPU time would show.
BENCHMARK(BM_BlockingReader)->Arg(64)->Arg(512)->Arg(4096)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Engine)->Arg(64)->Arg(512)->Arg(4096)->UseRealTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Must exist before the readers run their event loops.
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("vorn.network.socket.info=false"));
    KestBench::InitializeInterleaved(argc, argv, 5);
    // The names must match the benchmarks registered above. A ratio above 1 means the engine
    // delivered more frames per second than the blocking reader.
    KestBench::RatioReporter reporter("BM_Engine", "BM_BlockingReader",
        [](const std::string& args, double engine, double reference) {
            std::printf("payload %s B: engine %.0f frames/s, blocking reader %.0f frames/s, ratio %.2f\n",
                        args.c_str(), engine, reference, engine / reference);
        });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
