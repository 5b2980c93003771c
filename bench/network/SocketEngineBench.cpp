// Frames per second through the socket engine on loopback, against a plain blocking reader
// of the same frames from the same sender in the same run. The ratio is printed at the end.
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

#include <cstdio>
#include <map>
#include <string>
#include <thread>
#include <vector>

using VornQtNetworkModule::SocketConfig;
using VornQtNetworkModule::SocketEngine;

namespace {

constexpr int kStreamBytes = 16 * 1024 * 1024;

int framesFor(int payloadSize)
{
    return kStreamBytes / (payloadSize + 4);
}

QByteArray encodedStream(int payloadSize)
{
    QByteArray frame(payloadSize + 4, 'q');
    qToBigEndian<quint32>(quint32(payloadSize), frame.data());
    QByteArray stream;
    stream.reserve(framesFor(payloadSize) * frame.size());
    for (int i = 0; i < framesFor(payloadSize); ++i)
        stream += frame;
    return stream;
}

// Listens on loopback; each serve() accepts one client and writes the stream to it.
class Sender
{
public:
    Sender()
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), length);
        ::listen(m_listener, 4);
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
    }
    ~Sender() { ::close(m_listener); }

    quint16 port() const { return m_port; }

    std::thread serve(const QByteArray& stream)
    {
        return std::thread([this, &stream] {
            const int client = ::accept(m_listener, nullptr, nullptr);
            if (client < 0)
                return;
            for (int at = 0; at < stream.size();) {
                const ssize_t sent = ::send(client, stream.constData() + at, size_t(stream.size() - at), MSG_NOSIGNAL);
                if (sent <= 0)
                    break;
                at += int(sent);
            }
            ::shutdown(client, SHUT_WR);
            char drain[256];
            while (::recv(client, drain, sizeof(drain), 0) > 0) {
            }
            ::close(client);
        });
    }

private:
    int m_listener = -1;
    quint16 m_port = 0;
};

Sender& sender()
{
    static Sender instance;
    return instance;
}

// The reference: one thread, blocking reads, each frame copied out as the engine does.
int readBlocking(quint16 port, int expected)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        ::close(fd);
        return 0;
    }
    std::vector<char> buffer(64 * 1024);
    std::vector<char> pending;
    int frames = 0;
    while (frames < expected) {
        const ssize_t got = ::recv(fd, buffer.data(), buffer.size(), 0);
        if (got <= 0)
            break;
        pending.insert(pending.end(), buffer.data(), buffer.data() + got);
        std::size_t at = 0;
        while (pending.size() - at >= 4) {
            const quint32 length = qFromBigEndian<quint32>(pending.data() + at);
            if (pending.size() - at - 4 < length)
                break;
            const QByteArray frame(pending.data() + at + 4, int(length));
            benchmark::DoNotOptimize(frame.constData());
            at += 4 + length;
            ++frames;
        }
        pending.erase(pending.begin(), pending.begin() + std::ptrdiff_t(at));
    }
    ::close(fd);
    return frames;
}

int readThroughEngine(quint16 port, int expected)
{
    SocketConfig config;
    config.host = QStringLiteral("127.0.0.1");
    config.port = port;
    config.heartbeatIntervalMs = 0;
    SocketEngine engine(config);
    QEventLoop loop;
    int frames = 0;
    QObject::connect(&engine, &SocketEngine::frameReceived, &loop, [&](const QByteArray& frame) {
        benchmark::DoNotOptimize(frame.constData());
        if (++frames == expected)
            loop.quit();
    });
    QObject::connect(&engine, &SocketEngine::disconnected, &loop, &QEventLoop::quit);
    engine.start();
    loop.exec();
    engine.stop();
    return frames;
}

template <int (*Reader)(quint16, int)>
void BM_Frames(benchmark::State& state)
{
    const int payloadSize = int(state.range(0));
    const QByteArray stream = encodedStream(payloadSize);
    const int expected = framesFor(payloadSize);
    for (auto _ : state) {
        std::thread serving = sender().serve(stream);
        const int got = Reader(sender().port(), expected);
        serving.join();
        if (got != expected) {
            state.SkipWithError("lost frames");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * expected);
    state.SetBytesProcessed(state.iterations() * stream.size());
}

// Prints engine / reference for each payload size once all runs are in.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const auto rate = run.counters.find("items_per_second");
            if (run.error_occurred || rate == run.counters.end() || run.run_type != Run::RT_Iteration)
                continue;
            const std::string name = run.benchmark_name();
            // "BM_Engine/64/real_time" -> "64"
            const std::size_t from = name.find('/') + 1;
            const std::string size = name.substr(from, name.find('/', from) - from);
            (name.rfind("BM_Engine", 0) == 0 ? m_engine : m_reference)[size] = rate->second.value;
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        for (const auto& [size, engine] : m_engine) {
            const auto reference = m_reference.find(size);
            if (reference == m_reference.end() || reference->second <= 0)
                continue;
            std::printf("payload %s B: engine %.0f frames/s, blocking reader %.0f frames/s, ratio %.2f\n",
                        size.c_str(), engine, reference->second, engine / reference->second);
        }
    }

private:
    std::map<std::string, double> m_engine;
    std::map<std::string, double> m_reference;
};

void BM_Engine(benchmark::State& state) { BM_Frames<readThroughEngine>(state); }
void BM_BlockingReader(benchmark::State& state) { BM_Frames<readBlocking>(state); }

} // namespace

BENCHMARK(BM_BlockingReader)->Arg(64)->Arg(512)->Arg(4096)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Engine)->Arg(64)->Arg(512)->Arg(4096)->UseRealTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("vorn.network.socket.info=false"));
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
