#pragma once

#include "SocketEngine.h"
#include "VornQtQuoteDataCenterReplyDisposal.h"
#include "VornQtDataModuleResponseQuoteBase.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QMutex>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

struct VornQtDataModuleDataBuffer;

// The data center's side of the quote socket on the decoding thread: it owns the socket
// engine, sends the client's heartbeats and answers the server's (except one that follows a
// heartbeat of ours within a second, its echo), decodes every other frame
// into a reply and queues it, with the connection's reports, in arrival order for the owner's
// thread. Replies decoded from one hand-over of the socket go over together (in runs of at
// most kRunLength, so that the owner starts on a long burst early), and the owner is woken
// only when it has taken everything handed over before.
class VornQtQuoteDataCenterLink : public QObject
{
    Q_OBJECT
public:
    using Reply = Tavrel::DataModuleQt::VornQtDataModuleResponseQuoteBase;

    struct Event
    {
        enum class Type {
            Connected,
            Disconnected,
            RemoteClosed,
            ConnectFailed,
            CommunicationFailed,
            Timeout,
            NetworkAbnormal,
            Reply,
        };
        Type type = Type::Reply;
        QString error;
        VornQtNetworkModule::SocketEngine::Timeout timeout = VornQtNetworkModule::SocketEngine::Timeout::Connect;
        std::unique_ptr<Reply> reply;
    };

    // `wake` runs on the decoding thread whenever events wait where there were none.
    VornQtQuoteDataCenterLink(const VornQtNetworkModule::SocketConfig& config, std::function<void()> wake);
    ~VornQtQuoteDataCenterLink() override;

    // On the decoding thread.
    bool start(QString* error);
    void stop();

    // From any thread.
    bool send(const QByteArray& payload);
    // Swaps the waiting events into `events`, which should be empty: two lists passed back
    // and forth keep their capacity.
    void takeEvents(std::vector<Event>& events);
    // Where the owner hands replies back to be freed here.
    const std::shared_ptr<VornQtQuoteDataCenterReplyDisposal>& disposal() const { return m_disposal; }

    // The payload of a frame the codec built (it carries its own length prefix).
    static QByteArray payloadOf(const VornQtDataModuleDataBuffer& buffer);

private:
    void onFrame(const QByteArray& payload);
    void sendHeartbeat();
    void post(Event event);
    // Hands the events gathered on this thread to the owner.
    void handOver();

    static constexpr std::size_t kRunLength = 128;

    static constexpr qint64 kHeartbeatEchoWindowMs = 1000;

    VornQtNetworkModule::SocketEngine* m_engine; // child
    QElapsedTimer m_sinceHeartbeat; // since our last heartbeat went out
    std::function<void()> m_wake;
    std::shared_ptr<VornQtQuoteDataCenterReplyDisposal> m_disposal;
    std::vector<Event> m_gathered; // on the decoding thread only
    QMutex m_mutex;
    std::vector<Event> m_events;
};
