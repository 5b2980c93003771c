/*
 * Keeps a connection to the quote server on a worker thread and serves subscriptions, one-shot
 * requests and history queries from the data center's own thread. Events wait in the link until
 * Drain, queued onto that thread, moves them to m_queue and hands them to Handle one by one.
 * Replies are matched by request id: first against waiting one-shots, then against unsubscriptions
 * if marked SubOff, else against subscriptions. The traits of each kind serialize its requests and
 * emit its signals. Subscriptions may be made before Start, since recorded ones are sent at each
 * Connected event; one-shots need a live connection.
 */
#include "VornQtQuoteDataCenter.h"

#include "VornQtDataModuleMarket.h"
#include "VornQtQuoteDataCenterAddress.h"
#include "VornQtQuoteDataCenterHistory.h"
#include "VornQtQuoteDataCenterKinds.h"
#include "VornQtQuoteDataCenterLink.h"
#include "VornQtQuoteDataCenterPendingRequests.h"
#include "VornQtQuoteDataCenterSubscription.h"
#include "VornQtQuoteDataCenterSubscriptions.h"

#include <QThread>
#include <QtDebug>

#include <deque>

namespace {

namespace Quote = Tavrel::DataModule::Quote;
using Kind = VornQtQuoteDataCenterKind;
using Key = VornQtQuoteDataCenterSubscriptionKey;
using Args = VornQtQuoteDataCenterRequestArgs;
using Traits = VornQtQuoteDataCenterKindTraits;
using Link = VornQtQuoteDataCenterLink;
using Info = VornQtQuoteDataCenterCommonInfo;
using Subscription = VornQtQuoteDataCenterSubscription;

// Requests that may wait for an answer at once; a server that never answers cannot make
// the bookkeeping grow past this.
constexpr std::size_t kMaxWaiting = 4096;

} // namespace

// No lock guards this state. Drain runs on the data center's thread, so the public calls must come
// from that thread too.
class VornQtQuoteDataCenter::Private
{
public:
    // What it takes to deliver a one-shot's answer: the kind selects the traits, and the info
    // tells receivers which request is being answered.
    struct OneShot
    {
        Kind kind;
        Info info;
    };
    // Copied from the removed subscription, whose entry is gone by the time the server confirms.
    struct Unsubscription
    {
        Key key;
        Args args;
    };

    Private(VornQtQuoteDataCenter* q, const VornQtQuoteDataCenterConfig& config)
        : q(q), config(config), history(*q, config, [this](const std::string& market, const std::string& code) {
              return CurrentTradingDay(market, code);
          })
    {
    }

    bool Start();
    void Stop(bool report);

    void Subscribe(const Key& key, const Args& args);
    void Unsubscribe(const Key& key);
    Info RequestOnce(Kind kind, const Key& key, const Args& args, int sub, Info info);

    void Drain();
    // The trading day of the instrument's subscribed statistics, when they came.
    std::optional<int64_t> CurrentTradingDay(const std::string& exchange, const std::string& code);

private:
    void Handle(Link::Event& event);
    void HandleReply(Traits::ReplyPtr reply);
    bool SendSubscription(VornQtQuoteDataCenterSubscriptions::Entry& entry);
    Info Describe(const Key& key, const Args& args, uint64_t reqID, int msgID, int sub) const;
    void EmitConnection(void (VornQtQuoteDataCenter::*signal)(std::string, std::string));

public:
    VornQtQuoteDataCenter* const q;
    const VornQtQuoteDataCenterConfig config;
    std::string lastError;
    // Follows the Connected and Disconnected events as Drain handles them, so it can lag behind
    // the socket; Stop clears it directly.
    bool connected = false;
    // Declared before history, whose trading-day lookup reads it: it is built first and destroyed
    // after history.
    VornQtQuoteDataCenterSubscriptions subscriptions;
    VornQtQuoteDataCenterHistory history;

private:
    std::unique_ptr<QThread> m_thread;
    Link* m_link = nullptr; // lives on m_thread while running
    // Shared with the deleter of each reply, so that replies still held by caches or receivers can
    // be disposed of after the link is deleted.
    std::shared_ptr<VornQtQuoteDataCenterReplyDisposal> m_disposal;
    // Events taken from the link but not yet handled, oldest first. It is a member so that a
    // nested Drain can append to the queue the outer one is working through.
    std::deque<Link::Event> m_queue;
    std::vector<Link::Event> m_taken; // kept for its capacity
    bool m_draining = false;
    // Goes up with each Stop that had a link to end; Drain compares it to notice a Stop made by a
    // receiver.
    quint64 m_generation = 0;
    VornQtQuoteDataCenterPendingRequests<OneShot> m_oneShots{kMaxWaiting};
    VornQtQuoteDataCenterPendingRequests<Unsubscription> m_unsubscriptions{kMaxWaiting};
};

// Returns true at once when a link already exists. Success means that the link's start succeeded
// on the worker thread; connected stays false until a Connected event has been handled.
bool VornQtQuoteDataCenter::Private::Start()
{
    if (m_link)
        return true;
    VornQtNetworkModule::SocketConfig socket;
    if (!VornQtQuoteDataCenterSocketConfig(config, "quote server", socket, lastError)) {
        qWarning("VornQtQuoteDataCenter: %s", lastError.c_str());
        return false;
    }

    // Runs on the decoding thread, which Stop ends before the data center goes.
    auto link = std::make_unique<Link>(socket, [this] {
        // Only posts the call, so Drain runs on the thread of q and not on the worker. Qt discards
        // the posted call if q is destroyed first.
        QMetaObject::invokeMethod(
            q, [this] { Drain(); }, Qt::QueuedConnection);
    });
    m_thread = std::make_unique<QThread>();
    m_thread->setObjectName(QStringLiteral("VornQtQuoteDataCenter"));
    // Has to precede the blocking call below, because a queued call runs on the thread its target
    // lives on.
    link->moveToThread(m_thread.get());
    m_thread->start();
    m_disposal = link->disposal();
    // Owned through a raw pointer from here on; Stop deletes it once the thread has ended.
    m_link = link.release();

    QString error;
    bool started = false;
    // Blocks until the worker has run the lambda, which is why error and started can be captured
    // by reference. The thread must already be running, or this would wait forever.
    QMetaObject::invokeMethod(
        m_link, [this, &error, &started] { started = m_link->start(&error); }, Qt::BlockingQueuedConnection);
    if (!started) {
        lastError = error.toStdString();
        qWarning("VornQtQuoteDataCenter: %s", lastError.c_str());
        // Resets m_link to null, so that a later Start tries again instead of returning true for a
        // link that did not start.
        Stop(false);
    }
    return started;
}

// Ends the worker and forgets the connection. One-shots and unsubscriptions still waiting are
// dropped without an answer; subscriptions are only told of the loss, and those on record go out
// at the next Connected event. Disconnected is emitted only if report is set and a connection was
// up.
void VornQtQuoteDataCenter::Private::Stop(bool report)
{
    if (!m_link)
        return;
    QThread* home = q->thread();
    // The link has to be stopped on its own thread, and moveToThread can only push an object away
    // from the thread it lives on. Blocking here guarantees that both are done before the thread
    // is told to quit.
    QMetaObject::invokeMethod(
        m_link,
        [this, home] {
            m_link->stop();
            m_link->moveToThread(home);
        },
        Qt::BlockingQueuedConnection);
    m_thread->quit();
    // After the wait nothing runs on the worker thread any more, so the link can be deleted from
    // this one.
    m_thread->wait();
    delete m_link;
    m_link = nullptr;
    m_thread.reset();
    // Events not handled yet belong to the connection that has just ended.
    m_queue.clear();
    ++m_generation;

    // Read before the flag is cleared. The signal comes last, when all state is reset, so a
    // receiver may call Start again from it.
    const bool was = connected;
    connected = false;
    subscriptions.MarkConnectionLost();
    m_oneShots.Clear();
    m_unsubscriptions.Clear();
    if (was && report)
        EmitConnection(&VornQtQuoteDataCenter::Signal_Vorn_QuoteDataCenter_Disconnected);
}

// A new key is sent now or, without a connection, at the next Connected event. A key already held
// sends nothing: if an answer is cached, it is emitted again as a first answer before this call
// returns, and the signal reaches the earlier receivers as well.
void VornQtQuoteDataCenter::Private::Subscribe(const Key& key, const Args& args)
{
    const Traits& traits = Traits::Of(key.kind);
    if (key.exchange.empty() || key.code.empty()) {
        qWarning("VornQtQuoteDataCenter: %s subscription refused: no exchange or code (\"%s\", \"%s\")",
                 traits.name, key.exchange.c_str(), key.code.c_str());
        return;
    }
    bool isNew = false;
    auto& entry = subscriptions.Acquire(key, args, isNew);
    if (isNew) {
        if (connected)
            SendSubscription(entry);
        return;
    }
    if (!entry.cached)
        return;
    // Held here, since a receiver may drop the subscription and its cache while this runs.
    const Traits::ReplyPtr cached = entry.cached;
    // Copied out of the entry before the emission; the entry must not be touched after it.
    const Info info = Describe(entry.key, entry.args, entry.reqID, cached->GetMsgID(), Quote::SubOn);
    traits.firstAnswer(*q, *cached, info);
}

// The server is told only if Release hands back a removed entry, that entry had been sent and the
// connection is up. In the other cases there is nothing to end on the server's side.
void VornQtQuoteDataCenter::Private::Unsubscribe(const Key& key)
{
    auto removed = subscriptions.Release(key);
    if (!removed || !removed->sent || !connected)
        return;
    const Traits& traits = Traits::Of(key.kind);
    // The message must carry the request id of the subscription it ends, so the codec is given
    // that id instead of choosing one.
    VornQtDataModuleMarket codec(true);
    codec.SetParticularReqID(removed->reqID);
    const auto buffer = traits.serialize(codec, removed->key, removed->args, Quote::SubOff);
    // Remembered only for kinds with an unsubscribed handler; for the others HandleReply finds no
    // match for the SubOff reply and drops it.
    if (m_link && m_link->send(Link::payloadOf(*buffer)) && traits.unsubscribed)
        m_unsubscriptions.Insert(removed->reqID, Unsubscription{removed->key, removed->args});
}

// Sends a request that gets a single answer, which HandleReply later matches by the reqID stored
// here. Each refusal logs a warning and returns info with its reqID and msgID untouched.
Info VornQtQuoteDataCenter::Private::RequestOnce(Kind kind, const Key& key, const Args& args, int sub, Info info)
{
    const Traits& traits = Traits::Of(kind);
    info.subType = sub;
    if (sub != Quote::SubNone) {
        qWarning("VornQtQuoteDataCenter: %s request refused: it takes sub type 1 (one-shot), not %d", traits.name,
                 sub);
        return info;
    }
    // For an instrument list key.code holds the industry, which may be empty; the other kinds need
    // a code.
    if (key.exchange.empty() || (kind != Kind::InstrumentList && key.code.empty())) {
        qWarning("VornQtQuoteDataCenter: %s request refused: no exchange or code (\"%s\", \"%s\")", traits.name,
                 key.exchange.c_str(), key.code.c_str());
        return info;
    }
    // Unlike a subscription, a one-shot is not kept for a later connection; the caller has to ask
    // again.
    if (!connected || !m_link) {
        qWarning("VornQtQuoteDataCenter: %s request refused: not connected", traits.name);
        return info;
    }
    VornQtDataModuleMarket codec;
    const auto buffer = traits.serialize(codec, key, args, sub);
    if (!m_link->send(Link::payloadOf(*buffer))) {
        qWarning("VornQtQuoteDataCenter: %s request could not be sent", traits.name);
        return info;
    }
    // The codec's choice of id is known only from the serialized buffer. Storing it after the send
    // is early enough, because replies are handled on this same thread, after this call has
    // returned.
    info.reqID = buffer->reqID;
    info.msgID = buffer->msgID;
    m_oneShots.Insert(info.reqID, OneShot{kind, info});
    return info;
}

// On a first send entry.reqID is 0, so the codec chooses an id, which MarkSent then records. A
// resend after a reconnect passes the recorded id again. Without a link, or when sending fails,
// the entry is not marked as sent.
bool VornQtQuoteDataCenter::Private::SendSubscription(VornQtQuoteDataCenterSubscriptions::Entry& entry)
{
    if (!m_link)
        return false;
    // A subscription keeps its request id, so that its unsubscription names it.
    VornQtDataModuleMarket codec(entry.reqID != 0);
    codec.SetParticularReqID(entry.reqID);
    const auto buffer = Traits::Of(entry.key.kind).serialize(codec, entry.key, entry.args, Quote::SubOn);
    if (!m_link->send(Link::payloadOf(*buffer)))
        return false;
    subscriptions.MarkSent(entry, buffer->reqID);
    return true;
}

std::optional<int64_t> VornQtQuoteDataCenter::Private::CurrentTradingDay(const std::string& exchange,
                                                                      const std::string& code)
{
    // dynamic_cast of a null pointer gives null, so the check below covers a missing subscription,
    // a missing answer and a reply of another type alike.
    const auto* entry = subscriptions.Find(Key{Kind::Statistics, exchange, code, 0});
    const auto* statistics = entry ? dynamic_cast<const VornQtDataModuleQuoteResponseStatistics*>(entry->cached.get())
                                   : nullptr;
    if (!statistics)
        return std::nullopt;
    const auto records = statistics->GetResponseContentList();
    // Only the first record is consulted; an empty list or a record of another type yields no
    // trading day.
    const auto* first = records.empty()
        ? nullptr
        : dynamic_cast<const Tavrel::DataModuleQt::VornQtDataModuleQuoteResponseStatisticsContent*>(records.front());
    if (!first)
        return std::nullopt;
    return first->GetTradingDay();
}

// Builds the info from copies of the texts and numbers, so it stays valid when a receiver removes
// the subscription it describes.
Info VornQtQuoteDataCenter::Private::Describe(const Key& key, const Args& args, uint64_t reqID, int msgID,
                                              int sub) const
{
    Info info;
    info.reqID = reqID;
    info.msgID = msgID;
    info.exchange = key.exchange;
    info.code = key.code;
    // The variant is a period only for K-lines; receivers of the other kinds get 0.
    info.period = key.kind == Kind::KLine ? key.variant : 0;
    info.subType = sub;
    info.count = args.count;
    return info;
}

void VornQtQuoteDataCenter::Private::EmitConnection(void (VornQtQuoteDataCenter::*signal)(std::string, std::string))
{
    Q_EMIT (q->*signal)(config.host, config.port);
}

void VornQtQuoteDataCenter::Private::Drain()
{
    // A Drain posted before Stop can still arrive after it, when there is no link to take events
    // from.
    if (!m_link)
        return;
    m_link->takeEvents(m_taken);
    for (Link::Event& event : m_taken)
        m_queue.push_back(std::move(event));
    m_taken.clear();
    // A receiver that runs an event loop of its own must not see later events overtake the
    // one it is handling; the outer pass handles them in order.
    if (m_draining)
        return;
    m_draining = true;
    const quint64 generation = m_generation;
    // If a receiver calls Stop, the queue is emptied and the generation moves on, say from 3 to 4,
    // so the loop ends after the current event even when a new Start has followed.
    while (!m_queue.empty() && generation == m_generation) {
        // Moved out before it is handled, since a receiver can make m_queue grow through a nested
        // Drain or empty it through Stop.
        Link::Event event = std::move(m_queue.front());
        m_queue.pop_front();
        Handle(event);
    }
    m_draining = false;
}

void VornQtQuoteDataCenter::Private::Handle(Link::Event& event)
{
    using Type = Link::Event::Type;
    using Timeout = VornQtNetworkModule::SocketEngine::Timeout;
    switch (event.type) {
    case Type::Reply:
        // The reply becomes shared, and its last holder hands it to the disposal instead of
        // deleting it. The deleter carries its own reference to the disposal, so it does not
        // depend on m_link.
        HandleReply(Traits::ReplyPtr(event.reply.release(),
                                     [disposal = m_disposal](Traits::Reply* reply) { disposal->Dispose(reply); }));
        break;
    case Type::Connected:
        // Set first, so that a receiver of the signal below can already send requests.
        connected = true;
        // Sends the subscriptions made while disconnected along with those carried over from an
        // earlier connection. This comes before the signal: a subscription that a receiver makes
        // in response is sent by Subscribe, and would go out twice if this pass came later.
        subscriptions.ForEach([this](VornQtQuoteDataCenterSubscriptions::Entry& entry) { SendSubscription(entry); });
        EmitConnection(&VornQtQuoteDataCenter::Signal_Vorn_QuoteDataCenter_ConnectToServer);
        break;
    case Type::Disconnected:
        // Receivers hear of a loss only if they were told of the connection; a repeated event
        // changes nothing.
        if (!connected)
            break;
        connected = false;
        subscriptions.MarkConnectionLost();
        m_oneShots.Clear();
        m_unsubscriptions.Clear();
        EmitConnection(&VornQtQuoteDataCenter::Signal_Vorn_QuoteDataCenter_Disconnected);
        break;
    // Only announced here: the connected flag and the waiting requests change with the
    // Disconnected event.
    case Type::RemoteClosed:
        EmitConnection(&VornQtQuoteDataCenter::Signal_Vorn_QuoteDataCenter_RemoteServerClosed);
        break;
    case Type::ConnectFailed:
        qWarning("VornQtQuoteDataCenter: connecting to the quote server failed: %s", qPrintable(event.error));
        EmitConnection(&VornQtQuoteDataCenter::Signal_Vorn_QuoteDataCenter_ConnectFailed);
        break;
    case Type::CommunicationFailed:
        qWarning("VornQtQuoteDataCenter: quote connection failed: %s", qPrintable(event.error));
        EmitConnection(&VornQtQuoteDataCenter::Signal_Vorn_QuoteDataCenter_CommunicateFailed);
        break;
    case Type::NetworkAbnormal:
        qWarning("VornQtQuoteDataCenter: quote server address: %s", qPrintable(event.error));
        Q_EMIT q->Signal_Vorn_QuoteDataCenter_NetworkAbnormal();
        break;
    case Type::Timeout:
        if (event.timeout == Timeout::Connect)
            Q_EMIT q->Signal_Vorn_QuoteDataCenter_TimeoutConnect();
        else if (event.timeout == Timeout::Send)
            Q_EMIT q->Signal_Vorn_QuoteDataCenter_TimeoutSend();
        else
            Q_EMIT q->Signal_Vorn_QuoteDataCenter_TimeoutReceive();
        break;
    }
}

// Finds out what a reply answers and emits it through the traits of that kind. A reply whose
// message id does not fit its request is dropped, because the handlers expect the reply type of
// their own kind.
void VornQtQuoteDataCenter::Private::HandleReply(Traits::ReplyPtr reply)
{
    const uint64_t reqID = reply->GetReqID();
    const int msgID = reply->GetMsgID();

    if (auto oneShot = m_oneShots.Take(reqID)) {
        const Traits& traits = Traits::Of(oneShot->kind);
        // One-shots have no variant, hence the 0. Errors are not filtered at this point: the
        // handler also gets a reply that reports one.
        if (msgID != traits.ReplyMsgID(0) || !traits.oneShot) {
            qWarning("VornQtQuoteDataCenter: request %llu (%s) answered with message id %d; dropped",
                     static_cast<unsigned long long>(reqID), traits.name, msgID);
            return;
        }
        // Receivers get the info the caller was given, except that msgID is now the reply's and no
        // longer the request's.
        Info info = oneShot->info;
        info.msgID = msgID;
        traits.oneShot(*q, *reply, info);
        return;
    }

    // An unsubscription reuses the id of its subscription, so only the sub type tells a
    // confirmation from a push. It is tested before the lookup below for that reason.
    if (reply->GetSubType() == Quote::SubOff) {
        const auto unsubscription = m_unsubscriptions.Take(reqID);
        if (!unsubscription)
            return;
        const Traits& traits = Traits::Of(unsubscription->key.kind);
        if (traits.unsubscribed && msgID == traits.ReplyMsgID(unsubscription->key.variant))
            traits.unsubscribed(*q, *reply,
                                Describe(unsubscription->key, unsubscription->args, reqID, msgID, Quote::SubOff));
        return;
    }

    auto* entry = subscriptions.FindByReqID(reqID);
    if (!entry)
        return; // a push that crossed its unsubscription, or nothing of ours
    const Traits& traits = Traits::Of(entry->key.kind);
    // The expected message id depends on the variant as well as on the kind; for K-lines the
    // variant is the period.
    if (msgID != traits.ReplyMsgID(entry->key.variant)) {
        qWarning("VornQtQuoteDataCenter: %s subscription %llu answered with message id %d; dropped", traits.name,
                 static_cast<unsigned long long>(reqID), msgID);
        return;
    }
    // A refusal leaves answered and the cache as they were, so the next good reply still counts as
    // the first. An "already subscribed" error ends here too, only without the warning.
    if (reply->HasError()) {
        if (reply->GetServiceError() != Quote::ErrServiceAlreadySubscribe)
            qWarning("VornQtQuoteDataCenter: %s subscription of %s %s refused: error %lld, service error %d, %s",
                     traits.name, entry->key.exchange.c_str(), entry->key.code.c_str(),
                     static_cast<long long>(reply->GetErrorCode()), int(reply->GetServiceError()),
                     reply->GetErrorMsg().c_str());
        return;
    }
    // Read before the flag is set: it decides how fold treats the cache and which of the two
    // signals goes out.
    const bool first = !entry->answered;
    entry->answered = true;
    // The cache and the info are finished before the emission, because a receiver may unsubscribe
    // and entry would then no longer be valid.
    traits.fold(entry->cached, reply, first, entry->args);
    const Info info = Describe(entry->key, entry->args, reqID, msgID, Quote::SubOn);
    // `reply` stays alive through the emission whatever the receivers do to the subscription.
    (first ? traits.firstAnswer : traits.laterAnswer)(*q, *reply, info);
}

VornQtQuoteDataCenter::VornQtQuoteDataCenter(const VornQtQuoteDataCenterConfig& config, QObject* parent)
    : QObject(parent), d(std::make_unique<Private>(this, config))
{
    // Queued connections can carry the signals' own argument types only after registration, so
    // this is done before Start can cause a signal.
    VornQtQuoteDataCenterRegisterMetaTypes();
}

VornQtQuoteDataCenter::~VornQtQuoteDataCenter()
{
    // Runs while the QObject part still exists, which Stop needs for q->thread(). Passing false
    // keeps an object under destruction from emitting Disconnected.
    d->Stop(false);
}

bool VornQtQuoteDataCenter::Start()
{
    return d->Start();
}

void VornQtQuoteDataCenter::Stop()
{
    d->Stop(true);
}

std::string VornQtQuoteDataCenter::GetLastError() const
{
    return d->lastError;
}

VornQtQuoteDataCenterConfig VornQtQuoteDataCenter::GetConfig() const
{
    return d->config;
}

bool VornQtQuoteDataCenter::IsSocketConnected() const
{
    return d->connected;
}

void VornQtQuoteDataCenter::Subscribe(const VornQtQuoteDataCenterSubscription& subscription)
{
    d->Subscribe(subscription.key, subscription.args);
}

// Only the key counts: the args given here are ignored, and the message to the server uses those
// on record.
void VornQtQuoteDataCenter::Unsubscribe(const VornQtQuoteDataCenterSubscription& subscription)
{
    d->Unsubscribe(subscription.key);
}

VornQtQutoteDataCenterRequestInfo VornQtQuoteDataCenter::RequestStatic(std::string exchange, std::string code,
                                                                       SubType sub)
{
    const Subscription request = Subscription::Static(std::move(exchange), std::move(code));
    Info info;
    info.exchange = request.key.exchange;
    info.code = request.key.code;
    return d->RequestOnce(Kind::Static, request.key, request.args, sub, info);
}

VornQtQutoteDataCenterRequestInfo VornQtQuoteDataCenter::RequestTick(std::string exchange, std::string code,
                                                                     long long startID, long long endID,
                                                                     long long count, SubType sub,
                                                                     FrequencyType frequency)
{
    Subscription request = Subscription::Tick(std::move(exchange), std::move(code), count, frequency);
    // Subscription::Tick takes no id range, so the range is set on its args here.
    request.args.begin = startID;
    request.args.end = endID;
    Info info;
    info.exchange = request.key.exchange;
    info.code = request.key.code;
    info.count = count;
    return d->RequestOnce(Kind::Tick, request.key, request.args, sub, info);
}

VornQtQutoteDataCenterRequestInfo VornQtQuoteDataCenter::RequestInstrumentList(std::string market,
                                                                               std::string industry,
                                                                               long long lastUpdateTime,
                                                                               long long startID, long long endID,
                                                                               std::string sortField, long long order,
                                                                               SubType sub)
{
    Args args;
    args.lastUpdateTime = lastUpdateTime;
    args.begin = startID;
    args.end = endID;
    args.sortField = std::move(sortField);
    args.order = order;
    Info info;
    // Copied before market and industry are moved into the key below, where the industry takes the
    // place of the code.
    info.exchange = market;
    info.detail = industry;
    return d->RequestOnce(Kind::InstrumentList, Key{Kind::InstrumentList, std::move(market), std::move(industry), 0},
                          args, sub, info);
}

// Like the other history calls, this goes straight to history; neither the connection nor the
// texts are checked first.
unsigned long long VornQtQuoteDataCenter::GetHistoryKLine(std::string exchange, std::string code, PeriodType period,
                                                          unsigned long long start, unsigned long long end,
                                                          long long count, VornQtQuoteType type,
                                                          const std::string& serviceType)
{
    return d->history.GetHistoryKLine(exchange, code, period, start, end, count, type, serviceType);
}

unsigned long long VornQtQuoteDataCenter::GetEarlierHistoryKLine(std::string exchange, std::string code,
                                                                 PeriodType period, VornQtQuoteType type,
                                                                 std::string serviceType)
{
    return d->history.GetEarlierHistoryKLine(exchange, code, period, type, serviceType);
}

void VornQtQuoteDataCenter::GetEarlierHistoryMin(std::string exchange, std::string code, VornQtQuoteType type)
{
    d->history.GetEarlierHistoryMin(exchange, code, type);
}

void VornQtQuoteDataCenter::GetOneDayHistoryMin(std::string exchange, std::string code, unsigned long long tradingDay,
                                                VornQtQuoteType type)
{
    d->history.GetOneDayHistoryMin(exchange, code, tradingDay, type);
}

void VornQtQuoteDataCenter::GetOneDayHistoryStatistic(std::string exchange, std::string code,
                                                      unsigned long long tradingDay, VornQtQuoteType type)
{
    d->history.GetOneDayHistoryStatistic(exchange, code, tradingDay, type);
}

bool VornQtQuoteDataCenter::ClearLocalDisckCache()
{
    return d->history.ClearLocalDiskCache();
}
