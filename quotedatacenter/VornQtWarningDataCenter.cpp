/*
 * Keeps a connection to the price-alert server and turns its frames into Qt signals. The public
 * class owns a Private that wires up a SocketEngine once, in the constructor; Start then
 * configures and starts the engine. Incoming frames go through OnFrame, which decodes them, checks
 * alerts and emits them, answers heartbeats, and hands kicks to OnKick. The `started` flag ties it
 * together: a kick stops the engine and arms a timer, which restarts the engine only if Stop has
 * not been called meanwhile.
 */
#include "VornQtWarningDataCenter.h"

#include "QuoteDataCenterLog.h"
#include "ReconnectBackoff.h"
#include "SocketEngine.h"
#include "VornQtDataModuleDataBuffer.h"
#include "VornQtQuoteDataCenterAddress.h"
#include "VornQtQuoteDataCenterLink.h"
#include "warning/VornQtDataModuleWarning.h"
#include "warning/VornQtDataModuleWarningResponse.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QMutexLocker>
#include <QTextCodec>
#include <QTimer>
#include <QtDebug>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace {

using VornQtNetworkModule::SocketEngine;

// Texts of an alert are names and codes; anything longer is no alert.
constexpr std::size_t kMaxPushText = 256;
// A server heartbeat this soon after ours is its echo, not a question.
constexpr qint64 kHeartbeatEchoWindowMs = 1000;

// Guards the pointer only, not calls on the object it points to.
QMutex g_instanceMutex;
VornQtWarningDataCenter* g_instance = nullptr;

// The JSON of a framed codec buffer, which carries its own 4-byte length.
QByteArray PayloadOf(const VornQtDataModuleDataBuffer* buffer)
{
    // A null buffer gives an empty payload.
    return buffer ? VornQtQuoteDataCenterLink::payloadOf(*buffer) : QByteArray();
}

bool IsShortUtf8(const std::string& text)
{
    // The size is counted in bytes, not characters: 256 bytes pass, 257 do not.
    if (text.size() > kMaxPushText)
        return false;
    QTextCodec::ConverterState state;
    QTextCodec::codecForMib(106)->toUnicode(text.data(), int(text.size()), &state);
    // 106 is the MIB number of UTF-8. A text that breaks off inside a multi-byte character has no
    // invalid characters but leaves some remaining, so both counts must be zero.
    return state.invalidChars == 0 && state.remainingChars == 0;
}

// Why a push cannot be shown, or null when it can.
const char* Rejection(const VornQtDataModuleWarningResponsePush& push, const std::string& subscribedUid)
{
    static const std::array<const char*, 4> kConditions{"ZD", "DD", "ZF", "DF"};
    const std::string key = push.GetKey();
    // The comparison is exact and case-sensitive, so "zd" is rejected.
    if (std::none_of(kConditions.begin(), kConditions.end(), [&key](const char* c) { return key == c; }))
        return "unknown condition";
    if (push.GetSymbol().empty())
        return "no symbol";
    // NaN and both infinities are refused before a receiver could format or calculate with them.
    for (const double number : {push.GetValue(), push.GetRealPrice(), push.GetRealRange()})
        if (!std::isfinite(number))
            return "a number that is not finite";
    for (const std::string& text : {push.GetUID(), push.GetExchange(), push.GetMarket(), push.GetSymbol(), push.GetEI(),
                                    push.GetName(), push.GetKey(), push.GetFrequency(), push.GetAction()})
        if (!IsShortUtf8(text))
            return "a text that is too long or not UTF-8";
    // Compared only when both ids are known: an alert without an id passes, and so does any id
    // before a subscription has named one.
    if (!push.GetUID().empty() && !subscribedUid.empty() && push.GetUID() != subscribedUid)
        return "another user's alert";
    return nullptr;
}

} // namespace

// Holds the connection's state and its handlers. The signals belong to `q`, so handlers emit
// through it.
class VornQtWarningDataCenter::Private
{
public:
    Private(VornQtWarningDataCenter* q, const VornQtWarningDataCenterConfig& config)
        : q(q),
          config(config),
          engine(new SocketEngine(q)),
          kickBackoff(config.reconnectBaseDelayMs, config.reconnectMaxDelayMs),
          restartTimer(new QTimer(q))
    {
        // Each kick arms one restart; a repeating timer would go on calling start on a running
        // engine.
        restartTimer->setSingleShot(true);
    }

    void Connect();
    void OnFrame(const QByteArray& payload);
    void OnKick();
    void SendHeartbeat();
    void Emit(void (VornQtWarningDataCenter::*signal)(std::string, std::string))
    {
        // Host and port come from the configuration, not from the socket.
        Q_EMIT(q->*signal)(config.host, config.port);
    }

    VornQtWarningDataCenter* const q;
    const VornQtWarningDataCenterConfig config;
    SocketEngine* const engine;
    VornQtNetworkModule::ReconnectBackoff kickBackoff;
    QTimer* const restartTimer;
    QElapsedTimer sinceHeartbeat;
    // Set by the latest subscribe request and used to filter alerts; empty until then.
    std::string subscribedUid;
    std::string lastError;
    // Whether the client should be running, not whether it is connected: it stays true while a
    // restart is pending after a kick.
    bool started = false;
};

// Called once per object. A second call would connect every handler again and emit each signal
// twice.
void VornQtWarningDataCenter::Private::Connect()
{
    QObject::connect(engine, &SocketEngine::connected, q, [this] {
        Emit(&VornQtWarningDataCenter::Signal_Vorn_WarningDataCenter_ConnectToServer);
    });
    QObject::connect(engine, &SocketEngine::frameReceived, q, [this](const QByteArray& payload) { OnFrame(payload); });
    QObject::connect(engine, &SocketEngine::heartbeatDue, q, [this] { SendHeartbeat(); });
    QObject::connect(engine, &SocketEngine::remoteClosed, q, [this] {
        Emit(&VornQtWarningDataCenter::Signal_Vorn_WarningDataCenter_RemoteServerClosed);
    });
    QObject::connect(engine, &SocketEngine::connectFailed, q, [this](const QString& error) {
        qWarning("VornQtWarningDataCenter: %s", qPrintable(error));
        Emit(&VornQtWarningDataCenter::Signal_Vorn_WarningDataCenter_ConnectFailed);
    });
    QObject::connect(engine, &SocketEngine::communicationFailed, q, [this](const QString& error) {
        qWarning("VornQtWarningDataCenter: %s", qPrintable(error));
        Emit(&VornQtWarningDataCenter::Signal_Vorn_WarningDataCenter_CommunicateFailed);
    });
    QObject::connect(engine, &SocketEngine::networkAbnormal, q, [this](const QString& error) {
        qWarning("VornQtWarningDataCenter: %s", qPrintable(error));
        Q_EMIT q->Signal_Vorn_WarningDataCenter_NetworkAbnormal();
    });
    QObject::connect(engine, &SocketEngine::timedOut, q, [this](SocketEngine::Timeout which) {
        // Any timeout other than connect or send is reported as a receive timeout.
        if (which == SocketEngine::Timeout::Connect)
            Q_EMIT q->Signal_Vorn_WarningDataCenter_TimeoutConnect();
        else if (which == SocketEngine::Timeout::Send)
            Q_EMIT q->Signal_Vorn_WarningDataCenter_TimeoutSend();
        else
            Q_EMIT q->Signal_Vorn_WarningDataCenter_TimeoutReceive();
    });
    QObject::connect(restartTimer, &QTimer::timeout, q, [this] {
        // Checked again on firing, so that a restart never overrides Stop.
        if (started)
            engine->start();
    });
}

void VornQtWarningDataCenter::Private::OnFrame(const QByteArray& payload)
{
    VornQtDataModuleWarningResponseBase* decoded = nullptr;
    VornQtDataModuleWarning codec;
    const bool ok = codec.DeserializeWarningResponseContent(payload.constData(), unsigned(payload.size()), &decoded);
    // Takes ownership before the result is checked, so an object left by a failed decode is freed
    // too.
    const std::unique_ptr<VornQtDataModuleWarningResponseBase> reply(decoded);
    if (!ok || !reply) {
        qWarning("VornQtWarningDataCenter: dropped a frame of %d bytes that is no alert message", int(payload.size()));
        return;
    }
    if (auto* push = dynamic_cast<VornQtDataModuleWarningResponsePush*>(reply.get())) {
        // A rejected alert returns before the backoff reset, so only alerts fit to show shorten
        // the wait after a later kick.
        if (const char* reason = Rejection(*push, subscribedUid)) {
            qWarning("VornQtWarningDataCenter: dropped a price alert: %s", reason);
            return;
        }
        // Alerts arriving show the subscription is welcome again.
        kickBackoff.reset();
        // `push` still belongs to `reply`, which frees it when this method returns; a receiver
        // must copy what it wants to keep.
        Q_EMIT q->Signal_Vorn_WarningDataCenter_ReceivePush(push);
        return;
    }
    if (dynamic_cast<VornQtDataModuleWarningResponseKick*>(reply.get())) {
        OnKick();
        return;
    }
    if (dynamic_cast<VornQtDataModuleWarningResponseHeartbeat*>(reply.get())) {
        // A server heartbeat 400 ms after ours is ignored, one after 1000 ms or more is answered.
        // Without the window, two sides answering each other could go on without end. Before our
        // first heartbeat the timer is invalid and the answer goes out.
        if (!sinceHeartbeat.isValid() || sinceHeartbeat.elapsed() >= kHeartbeatEchoWindowMs)
            SendHeartbeat();
        return;
    }
    if (const auto* answer = dynamic_cast<VornQtDataModuleWarningResponseMessage*>(reply.get()))
        qCDebug(lcVornQuoteDataCenter, "VornQtWarningDataCenter: %s answered: %s", answer->GetCmd().c_str(),
                answer->GetMessage().c_str());
}

void VornQtWarningDataCenter::Private::OnKick()
{
    // The delay comes from the kick backoff, set up with the configured base and maximum, so
    // repeated kicks do not lead to immediate reconnects.
    const int delayMs = kickBackoff.nextDelayMs();
    qWarning("VornQtWarningDataCenter: the alert server sent this client away; connecting again in %d ms", delayMs);
    engine->stop();
    Emit(&VornQtWarningDataCenter::Signal_Vorn_WarningDataCenter_RemoteServerClosed);
    // Read after the signal above, because a directly connected receiver may have called Stop; the
    // timer must then stay off.
    if (started)
        restartTimer->start(delayMs);
}

void VornQtWarningDataCenter::Private::SendHeartbeat()
{
    VornQtDataModuleWarning codec;
    const std::unique_ptr<VornQtDataModuleDataBuffer> buffer(codec.SerializeWarningRequestHeartbeat());
    // The echo window opens only when the send succeeded; a failed heartbeat must not suppress the
    // answer to the server's next one.
    if (engine->send(PayloadOf(buffer.get())))
        sinceHeartbeat.start();
}

VornQtWarningDataCenter* VornQtWarningDataCenter::GetInstance(VornQtWarningDataCenterConfig config)
{
    QMutexLocker lock(&g_instanceMutex);
    // The configuration counts only for the call that creates the instance; later calls get the
    // existing one and their argument is ignored.
    if (!g_instance) {
        g_instance = new VornQtWarningDataCenter(config);
        // The instance is kept even if starting fails. GetLastError then gives the reason, and
        // Start can be called again.
        g_instance->Start();
    }
    return g_instance;
}

VornQtWarningDataCenter* VornQtWarningDataCenter::GetInstance()
{
    QMutexLocker lock(&g_instanceMutex);
    // Null before the first call with a configuration and after ReleaseInstance; this overload
    // creates nothing.
    return g_instance;
}

void VornQtWarningDataCenter::ReleaseInstance()
{
    VornQtWarningDataCenter* instance = nullptr;
    {
        QMutexLocker lock(&g_instanceMutex);
        // Cleared under the lock but deleted outside it, so code run by the destructor can call
        // GetInstance without deadlocking, and gets null instead of a dying object.
        instance = std::exchange(g_instance, nullptr);
    }
    delete instance;
}

VornQtWarningDataCenter::VornQtWarningDataCenter(const VornQtWarningDataCenterConfig& config, QObject* parent)
    : QObject(parent), d(std::make_unique<Private>(this, config))
{
    // Queued connections look argument types up by name, so these must be registered under the
    // spelling the signals use.
    qRegisterMetaType<std::string>("std::string");
    qRegisterMetaType<VornQtDataModuleWarningResponsePush*>("VornQtDataModuleWarningResponsePush*");
    d->Connect();
}

VornQtWarningDataCenter::~VornQtWarningDataCenter()
{
    // Must come while `d` exists, since Stop works through it.
    Stop();
}

bool VornQtWarningDataCenter::Start()
{
    // Also true while waiting out a kick, so calling Start then does not cut the delay short.
    if (d->started)
        return true;
    VornQtNetworkModule::SocketConfig socket;
    // On a bad configuration this fills lastError and the engine is left alone.
    if (!VornQtQuoteDataCenterSocketConfig(d->config, "price-alert server", socket, d->lastError)) {
        qWarning("VornQtWarningDataCenter: %s", d->lastError.c_str());
        return false;
    }
    d->engine->setConfig(socket);
    if (!d->engine->start()) {
        d->lastError = d->engine->errorString().toStdString();
        qWarning("VornQtWarningDataCenter: %s", d->lastError.c_str());
        return false;
    }
    // Set last, so a failed Start leaves the client stopped and can be tried again.
    d->started = true;
    return true;
}

void VornQtWarningDataCenter::Stop()
{
    // Cleared first, so that nothing triggered by stopping the engine can schedule a restart.
    d->started = false;
    d->restartTimer->stop();
    d->engine->stop();
}

bool VornQtWarningDataCenter::IsConnected() const
{
    return d->engine->isConnected();
}

std::string VornQtWarningDataCenter::GetLastError() const
{
    return d->lastError;
}

void VornQtWarningDataCenter::RequestSubscribeWarning(std::string uid, std::string deviceId, std::string deviceType)
{
    // Copied before `uid` is moved into the request below. It is stored even if sending fails, so
    // the filter follows the latest request.
    d->subscribedUid = uid;
    VornQtDataModuleWarning codec;
    const std::unique_ptr<VornQtDataModuleDataBuffer> buffer(
        codec.SerializeWarningRequestSubscribeWarning(std::move(uid), std::move(deviceId), std::move(deviceType)));
    // The request is not queued, and nothing here sends it again after a reconnect; the caller has
    // to repeat it once connected.
    if (!d->engine->send(PayloadOf(buffer.get())))
        qCDebug(lcVornQuoteDataCenter, "VornQtWarningDataCenter: no connection to send the subscription on");
}
