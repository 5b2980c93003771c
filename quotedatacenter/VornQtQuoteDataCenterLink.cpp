/*
 * Turns socket signals into a single ordered queue of events for another thread. Frames are
 * decoded in onFrame and collected in m_gathered, which needs no lock because only the decoding
 * thread touches it. handOver moves them into m_events under the mutex, and takeEvents swaps them
 * out on the owner's side. Connection reports take the same path through post, so they keep their
 * place among the replies. Used replies come back through the disposal, which handOver empties.
 */
#include "VornQtQuoteDataCenterLink.h"

#include "VexaDataModuleCommonFrame.h"
#include "VexaDataModuleShareMsgID.h"
#include "VornQtDataModuleDataBuffer.h"
#include "VornQtDataModuleMarket.h"

#include <QMutexLocker>
#include <QtDebug>

#include <algorithm>
#include <iterator>
#include <utility>

using VornQtNetworkModule::SocketEngine;
using Tavrel::DataModule::Common::VexaDataModuleCommonFrame;

// The engine is a child object, so it moves between threads with this one and is deleted with it.
VornQtQuoteDataCenterLink::VornQtQuoteDataCenterLink(const VornQtNetworkModule::SocketConfig& config,
                                                     std::function<void()> wake)
    : m_engine(new SocketEngine(config, this)),
      m_wake(std::move(wake)),
      m_disposal(std::make_shared<VornQtQuoteDataCenterReplyDisposal>())
{
    using Type = Event::Type;
    // The inner lambda copies `type`, because it runs long after this constructor's locals are
    // gone.
    auto report = [this](Type type) {
        return [this, type] {
            Event event;
            event.type = type;
            post(std::move(event));
        };
    };
    // The same for signals that bring an error text, which is copied into the event.
    auto reportError = [this](Type type) {
        return [this, type](const QString& error) {
            Event event;
            event.type = type;
            event.error = error;
            post(std::move(event));
        };
    };
    // Direct: the engine lives on this object's thread, and frames must be decoded here.
    connect(m_engine, &SocketEngine::connected, this, report(Type::Connected), Qt::DirectConnection);
    connect(m_engine, &SocketEngine::disconnected, this, report(Type::Disconnected), Qt::DirectConnection);
    connect(m_engine, &SocketEngine::remoteClosed, this, report(Type::RemoteClosed), Qt::DirectConnection);
    connect(m_engine, &SocketEngine::connectFailed, this, reportError(Type::ConnectFailed), Qt::DirectConnection);
    connect(m_engine, &SocketEngine::communicationFailed, this, reportError(Type::CommunicationFailed),
            Qt::DirectConnection);
    connect(m_engine, &SocketEngine::networkAbnormal, this, reportError(Type::NetworkAbnormal), Qt::DirectConnection);
    connect(
        m_engine, &SocketEngine::timedOut, this,
        [this](SocketEngine::Timeout which) {
            Event event;
            event.type = Type::Timeout;
            event.timeout = which;
            post(std::move(event));
        },
        Qt::DirectConnection);
    connect(m_engine, &SocketEngine::heartbeatDue, this, [this] { sendHeartbeat(); }, Qt::DirectConnection);
    connect(m_engine, &SocketEngine::frameReceived, this, [this](const QByteArray& f) { onFrame(f); },
            Qt::DirectConnection);
    // Ends a batch: onFrame only gathers, so without this a batch shorter than kRunLength would
    // wait for some later event.
    connect(m_engine, &SocketEngine::framesDelivered, this, [this] { handOver(); }, Qt::DirectConnection);
}

VornQtQuoteDataCenterLink::~VornQtQuoteDataCenterLink() = default;

// `error` may be null, and it is written only when the start fails.
bool VornQtQuoteDataCenterLink::start(QString* error)
{
    const bool started = m_engine->start();
    if (!started && error)
        *error = m_engine->errorString();
    return started;
}

// The engine stops first, so that events it raises while stopping are dropped by the clears below.
// Whatever the owner has not taken by then is lost to it. Only m_events needs the lock.
void VornQtQuoteDataCenterLink::stop()
{
    m_engine->stop();
    m_disposal->Close();
    m_gathered.clear();
    QMutexLocker lock(&m_mutex);
    m_events.clear();
}

// An empty payload is refused, which is also what payloadOf returns for a frame it cannot read.
bool VornQtQuoteDataCenterLink::send(const QByteArray& payload)
{
    return !payload.isEmpty() && m_engine->send(payload);
}

// The lock is held just for the swap, and the owner works through the list without it. Events left
// in the list passed in would be queued again and, as the queue would not be empty, would hold
// back the next wake.
void VornQtQuoteDataCenterLink::takeEvents(std::vector<Event>& events)
{
    QMutexLocker lock(&m_mutex);
    m_events.swap(events);
}

// Returns a copy, so the codec's buffer may be freed afterwards; a frame that does not read as Ok
// gives an empty array.
QByteArray VornQtQuoteDataCenterLink::payloadOf(const VornQtDataModuleDataBuffer& buffer)
{
    const auto slice = VexaDataModuleCommonFrame::Read(buffer.data, buffer.length);
    if (slice.status != VexaDataModuleCommonFrame::Status::Ok)
        return {};
    return QByteArray(slice.payload, int(slice.payloadLength));
}

void VornQtQuoteDataCenterLink::onFrame(const QByteArray& payload)
{
    VornQtDataModuleMarket codec;
    VornQtDataModuleMarket::Reply reply;
    const bool decoded = codec.DeserializeQuoteResponseContent(payload.constData(), uint32_t(payload.size()), reply,
                                                               m_disposal->TakeSpare());
    // Tested before `decoded`, so a heartbeat is handled even if its decoding reports failure.
    // After a heartbeat of ours, one arriving 300 ms later is swallowed and one after 1000 ms is
    // answered; before our first, the timer is invalid and any is answered.
    if (reply && reply->GetMsgID() == Tavrel::DataModule::Share::Msg_Heartbeat) {
        // A server that echoes heartbeats would otherwise keep one bouncing for ever.
        if (!m_sinceHeartbeat.isValid() || m_sinceHeartbeat.elapsed() >= kHeartbeatEchoWindowMs)
            sendHeartbeat();
        return;
    }
    if (!decoded) {
        // Never handed on: an empty or half-read answer must not pass for quotes.
        if (reply)
            qWarning("VornQtQuoteDataCenter: dropped an answer that did not decode (message id %d, request id %llu)",
                     int(reply->GetMsgID()), static_cast<unsigned long long>(reply->GetReqID()));
        else
            qWarning("VornQtQuoteDataCenter: dropped a frame of %d bytes that is no quote message", int(payload.size()));
        return;
    }
    Event event;
    event.type = Event::Type::Reply;
    event.reply = std::move(reply);
    m_gathered.push_back(std::move(event));
    // A batch of 300 replies goes over as 128, 128 and, when the batch ends, 44.
    if (m_gathered.size() >= kRunLength)
        handOver();
}

void VornQtQuoteDataCenterLink::sendHeartbeat()
{
    VornQtDataModuleMarket codec;
    const auto buffer = codec.SerializeQuoteRequestHeartbeat();
    // The echo window starts only when the engine accepted the heartbeat; a failed send must not
    // silence the answer to the server's next one.
    if (m_engine->send(payloadOf(*buffer)))
        m_sinceHeartbeat.start();
}

void VornQtQuoteDataCenterLink::post(Event event)
{
    // Behind the replies gathered so far, which came first.
    m_gathered.push_back(std::move(event));
    // A report goes over at once, without waiting for a batch to end.
    handOver();
}

void VornQtQuoteDataCenterLink::handOver()
{
    // Replies the owner gave back since the last run are freed here, once per run, so that
    // the owner's thread and this one seldom meet on the disposal's lock.
    m_disposal->Collect();
    if (m_gathered.empty())
        return;
    bool wake = false;
    {
        QMutexLocker lock(&m_mutex);
        // Decided under the lock, or the owner could empty the queue in between and miss its wake.
        wake = m_events.empty();
        if (wake) {
            // Swapping moves no events and hands the queue's spare capacity back to m_gathered,
            // which ends up empty.
            m_events.swap(m_gathered);
        } else {
            // Appending keeps arrival order; the moved-from events left behind must then be
            // cleared.
            std::move(m_gathered.begin(), m_gathered.end(), std::back_inserter(m_events));
            m_gathered.clear();
        }
    }
    // Called after the lock is released, so `wake` may itself call takeEvents without a deadlock.
    if (wake && m_wake)
        m_wake();
}
