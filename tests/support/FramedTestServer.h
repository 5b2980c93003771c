#pragma once

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QThread;

namespace KestTest {

// A loopback TCP server on its own thread that speaks 4-byte big-endian length-prefixed
// frames and nothing more: it records what clients send and writes whatever a test asks,
// framed or not, whole, split, merged or garbled. Protocol layers sit on top through the
// handlers. It uses no Asio, so it stays independent of the engine it tests.
//
// Connections are numbered from 1 in accept order; an id of 0 addresses every open
// connection. Every call may be made from any thread, the handlers included; writes and
// closes to one connection keep their order.
class FramedTestServer
{
public:
    // Runs on the server thread for every frame a client sends (unless silent).
    using FrameHandler = std::function<void(int connectionId, const QByteArray& payload)>;
    // Runs on the server thread for every accepted connection.
    using ConnectionHandler = std::function<void(int connectionId)>;

    FramedTestServer();
    ~FramedTestServer();
    FramedTestServer(const FramedTestServer&) = delete;
    FramedTestServer& operator=(const FramedTestServer&) = delete;

    quint16 port() const { return m_port; }
    static QString host() { return QStringLiteral("127.0.0.1"); }
    // The bytes of one frame on the wire.
    static QByteArray frame(const QByteArray& payload);
    // A header announcing `length` bytes, without them.
    static QByteArray header(quint32 length);

    // Both return once no call of the handler they replace still runs.
    void setFrameHandler(FrameHandler handler);
    void setConnectionHandler(ConnectionHandler handler);

    // Writes. Frames go out whole in one write, merged (all in one write), split into two
    // writes at a byte offset of the encoded frame, or one byte per write. Separate writes
    // are flushed and spaced by chunkGapMs, so that the client reads them apart.
    void sendFrame(const QByteArray& payload, int connectionId = 0);
    void sendMerged(const QList<QByteArray>& payloads, int connectionId = 0);
    void sendSplit(const QByteArray& payload, int offset, int connectionId = 0);
    void sendBytewise(const QByteArray& payload, int connectionId = 0);
    // Exactly these bytes, for garbage and lying headers.
    void sendRaw(const QByteArray& bytes, int connectionId = 0);
    void sendChunks(const QList<QByteArray>& chunks, int connectionId = 0);
    void setChunkGapMs(int ms);

    // Scripted behaviour.
    void closeConnections(int connectionId = 0); // orderly close, after what was queued
    void abortConnections(int connectionId = 0); // reset, after what was queued
    void setCloseOnAccept(bool close);          // accept and close at once
    void setSilent(bool silent);                // record frames but do not hand them on
    void setReadingPaused(bool paused);         // let the client's writes back up
    void stopListening();                       // refuse new connections; open ones stay
    bool resumeListening();                     // listen again on the same port
    bool isListening() const;

    // Records.
    int connectionCount() const;     // accepted since construction
    int openConnectionCount() const;
    QList<qint64> acceptTimesMs() const; // nowMs() of each accepted connection
    static qint64 nowMs();               // steady-clock milliseconds
    QList<QByteArray> frames() const;    // payloads from every client, in arrival order
    int frameCount() const;
    void clearFrames();
    QString lastError() const;           // what made the server drop a client

    // Spin the caller's event loop until the condition holds or the time-out passes.
    bool waitForConnections(int total, int timeoutMs = 15000) const;
    bool waitForOpenConnections(int open, int timeoutMs = 15000) const;
    bool waitForFrames(int total, int timeoutMs = 15000) const;
    // Whether the server thread runs: from construction until the server or the application
    // object, whichever goes first, is destroyed.
    bool isServing() const;

    class Worker;

private:
    friend class Worker;
    void runOnServer(const std::function<void()>& task) const;
    void stop();

    mutable QMutex m_mutex;
    FrameHandler m_frameHandler;
    ConnectionHandler m_connectionHandler;
    QList<qint64> m_acceptTimes;
    QList<QByteArray> m_frames;
    QString m_lastError;
    int m_openConnections = 0;
    bool m_listening = false;
    bool m_silent = false;

    quint16 m_port = 0;
    std::unique_ptr<QThread> m_thread;
    Worker* m_worker = nullptr; // lives on m_thread
    QMetaObject::Connection m_stopWithApplication;
};

} // namespace KestTest
