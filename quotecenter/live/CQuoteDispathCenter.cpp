/*
 * Takes replies of the quote data center and passes them on as display records to the request
 * objects registered for that instrument and quote kind. Registration runs through CheckCache,
 * which serves cached data, fills the registry and subscribes on the first object; Nothing undoes
 * it and unsubscribes after the last one. A reply slot finds the instrument's cache entry, updates
 * it, has the record rebuilt and fans it out. Static data must come first, because the other
 * cached kinds are dropped while no entry exists. Registry changes advance m_generation, on which
 * both the remembered set pointers and the membership checks during a fan-out depend.
 */
#include "CQuoteDispathCenter.h"

#include "CGlobalVar.h"
#include "CInstrumentCache.h"
#include "CInstrumentInfo.h"
#include "CQuoteCenterAPI.h"
#include "CRequestObj.h"
#include "CShowInfoBuilder.h"
#include "InstrumentQuoteRequest.h"
#include "QuoteCenterLog.h"
#include "VornQtQuoteDataCenter.h"

#include <QtDebug>


namespace {

// Null until the constructor has run, so Existing() can tell whether there is a dispatcher without
// creating one, which GetInstance() would do.
CQuoteDispathCenter* g_instance = nullptr;

// Message ids of the three snapshot sessions.
constexpr int kDynaRegular = 1026;
constexpr int kDynaPreMarket = 1050;
constexpr int kDynaPostMarket = 1052;

// Stands in for a reply's context when a record comes from the cache. Only exchange and code are
// filled in, so a sender must not take the request or message id of such a context for that of a
// real reply.
VornQtQutoteDataCenterResponseInfo LocalContext(const QString& exchange, const QString& code)
{
    VornQtQutoteDataCenterResponseInfo context;
    context.exchange = exchange.toStdString();
    context.code = code.toStdString();
    return context;
}

// The registries are keyed by CStaticCache::Key, while the subscription calls and the creation of
// a cache entry take an instrument_key; this builds the latter from the same two texts.
instrument_key KeyOf(const QString& exchange, const QString& code)
{
    return instrument_key(exchange, code);
}

} // namespace

// The set passed in must be current when this is called; null or empty gives 0 calls. It is not
// read again once the first call has been made, because a sender that unregisters the last object
// erases the key and the set with it.
template <class Call>
int CQuoteDispathCenter::ForEachRegistered(EQuoteType kind, const Key& key, const CStaticCache::Objects* current,
                                           Call call)
{
    const CStaticCache& registry = Registry(kind);
    if (!current || current->empty())
        return 0;
    if (current->size() == 1) {
        // Nobody comes after this one, so the set need not be copied: what the call changes in
        // it can skip no one.
        CRequestObj* object = *current->begin();
        if (!object)
            return 0;
        call(object);
        return 1;
    }
    // A sender may make the data center answer inside the call, which fans out again.
    if (m_fanOutDepth == m_fanOutLists.size())
        m_fanOutLists.emplace_back();
    // Raising the depth before any sender runs gives a nested fan-out the next list: the outer one
    // works on list 0, one started inside a sender on list 1, so neither overwrites the other's
    // objects.
    std::vector<CRequestObj*>& objects = m_fanOutLists[m_fanOutDepth++];
    objects.assign(current->begin(), current->end());
    // Example: the set holds A, B and C in this order, and A's sender unregisters B. The
    // generation no longer matches, so B fails the membership check and is skipped, C passes it,
    // and the result is 2. Objects that join meanwhile are not in the copy; CheckCache has already
    // offered them the cached record.
    const quint64 generation = m_generation;
    int calls = 0;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        CRequestObj* object = objects[i];
        // Whoever left (or was destroyed) during the fan-out gets nothing more.
        if (!object || (m_generation != generation && !registry.Contains(key, object)))
            continue;
        call(object);
        ++calls;
    }
    // Clearing keeps the capacity, and lowering the depth hands the list to the next fan-out at
    // this level. Both must happen after the loop, while no inner fan-out is running any more.
    objects.clear();
    --m_fanOutDepth;
    return calls;
}

// Tries the request id first and falls back to the names. When the id is known but the names
// differ, the lookup by name decides, and the id is then pointed at the route it found.
CQuoteDispathCenter::Route& CQuoteDispathCenter::RouteOf(const VornQtQutoteDataCenterResponseInfo& info)
{
    const auto byRequest = m_routesByRequest.find(info.reqID);
    if (byRequest != m_routesByRequest.end() && byRequest->second->exchange == info.exchange &&
        byRequest->second->code == info.code)
        return *byRequest->second;
    Route& route = RouteByName(info);
    // The shared m_unrouted is not remembered under an id: the next reply without an entry
    // overwrites it, and a remembered hit would go on giving a null entry after a static reply had
    // created one.
    if (&route != &m_unrouted) {
        // Every new subscription brings a new id; ids of old ones are let go in one sweep.
        if (m_routesByRequest.size() >= 4 * m_routes.size() + 64)
            m_routesByRequest.clear();
        m_routesByRequest[info.reqID] = &route;
    }
    return route;
}

CQuoteDispathCenter::Route& CQuoteDispathCenter::RouteByName(const VornQtQutoteDataCenterResponseInfo& info)
{
    // The name is a pair of views into the reply's own texts, so a known instrument is found
    // without copying a string.
    const auto known = m_routes.find(RouteName(info.exchange, info.code));
    if (known != m_routes.end())
        return *known->second;
    auto route = std::make_unique<Route>();
    route->exchange = info.exchange;
    route->code = info.code;
    route->key = Key(QString::fromStdString(info.exchange), QString::fromStdString(info.code));
    route->entry = CInstrumentCache::GetInstance()->Find(route->key.first, route->key.second);
    // Because this result is not stored, the next reply for the instrument asks the cache again
    // and gets a lasting route as soon as static data has made the entry. Moving in a fresh Route
    // also replaces any set pointers left from the previous unrouted instrument.
    if (!route->entry) {
        // Not kept: replies for instruments nobody cached must not grow the table.
        m_unrouted = std::move(*route);
        return m_unrouted;
    }
    // The map key must view the strings inside the heap-allocated route, not those of the reply,
    // which end with it. Moving the unique_ptr does not move the Route, so the views stay valid as
    // long as the map owns it.
    const RouteName name(route->exchange, route->code);
    return *m_routes.emplace(name, std::move(route)).first->second;
}

// Looks the set up in the registry by key, for callers that have no route: static replies, which
// may have only just created the entry, and the resend over the whole cache.
void CQuoteDispathCenter::FanOut(EQuoteType kind, const Key& key, CInstrumentInfo* info,
                                 const VornQtQutoteDataCenterResponseInfo& context, Sender send, int* calls)
{
    const int made = ForEachRegistered(kind, key, Registry(kind).Find(key),
                                       [&](CRequestObj* object) { send(object, info, context); });
    // Adds to the caller's number instead of setting it, so that one counter can run over many
    // instruments.
    if (calls)
        *calls += made;
}

// The variant for pushes: the route already carries the entry and remembers its registered sets,
// so an unchanged registry costs no lookup.
void CQuoteDispathCenter::FanOut(EQuoteType kind, Route& route, const VornQtQutoteDataCenterResponseInfo& context,
                                 Sender send)
{
    CInstrumentInfo* const info = route.entry;
    ForEachRegistered(kind, route.key, RegisteredAt(route, kind),
                      [&](CRequestObj* object) { send(object, info, context); });
}

const CStaticCache::Objects* CQuoteDispathCenter::RegisteredAt(Route& route, EQuoteType kind)
{
    // Every change of a registry moves the generation on, and a set stays where it is
    // until its key is erased.
    if (route.setsAt[kind] != m_generation) {
        // A null result is remembered as well, so an instrument nobody follows for this kind is
        // not searched again on every push. A new Route starts with all generation marks at the
        // largest value, which differs from the counter's start at 0 and forces the first lookup.
        route.sets[kind] = Registry(kind).Find(route.key);
        route.setsAt[kind] = m_generation;
    }
    return route.sets[kind];
}

CQuoteDispathCenter* CQuoteDispathCenter::GetInstance()
{
    // Never destroyed: request objects may leave it while the process ends.
    static CQuoteDispathCenter* const instance = new CQuoteDispathCenter;
    return instance;
}

CQuoteDispathCenter* CQuoteDispathCenter::Existing()
{
    return g_instance;
}

// The request helper is built in the initializer list, before anything here can lead to a
// subscription. If there is no data center yet, Connect does nothing and Request tries again
// later.
CQuoteDispathCenter::CQuoteDispathCenter() : m_pQuoteRequest(std::make_unique<InstrumentQuoteRequest>())
{
    g_instance = this;
    Connect();
    connect(CGlobalVar::GetInstance(), &CGlobalVar::changeColorMode, this, [this] { ResendLastSnapShot(); });
}

CQuoteDispathCenter::~CQuoteDispathCenter()
{
    g_instance = nullptr;
}

void CQuoteDispathCenter::Connect()
{
    VornQtQuoteDataCenter* center = GetQuoteAPI()->GetQuoteDataCenter();
    // A missing center leaves m_connectedCenter untouched, so each later call tries again. Calling
    // this before every subscription is therefore cheap: once connected, it ends at this
    // comparison.
    if (!center || center == m_connectedCenter)
        return;
    m_connectedCenter = center;
    // Ticks come only from the pushes after the first answer and from one-shot requests;
    // K-lines only from the first answer of a subscription.
    using C = VornQtQuoteDataCenter;
    const auto type = Qt::ConnectionType(Qt::AutoConnection | Qt::UniqueConnection);
    connect(center, &C::Signal_Vorn_QuoteDataCenter_ReceiveSubscribeStatic, this, &CQuoteDispathCenter::RecvStatic, type);
    connect(center, &C::Signal_Vorn_QuoteDataCenter_ReceiveSubscribeDyna, this, &CQuoteDispathCenter::RecvDyna, type);
    connect(center, &C::Signal_Vorn_QuoteDataCenter_ReceiveSubscribeStatistics, this,
            &CQuoteDispathCenter::ReceiveStatistics, type);
    connect(center, &C::Signal_Vorn_QuoteDataCenter_ReceiveIncrementalSubscribeTick, this,
            &CQuoteDispathCenter::RecvTick, type);
    connect(center, &C::Signal_Vorn_QuoteDataCenter_ReceiveTick, this, &CQuoteDispathCenter::RecvUnsubTick, type);
    connect(center, &C::Signal_Vorn_QuoteDataCenter_ReceiveSubscribeMMP, this, &CQuoteDispathCenter::RecvMMP, type);
    connect(center, &C::Signal_Vorn_QuoteDataCenter_ReceiveSubscribeInstStatus, this, &CQuoteDispathCenter::RecvStatus,
            type);
    connect(center, &C::Signal_Vorn_QuoteDataCenter_ReceiveSubscribeKLine, this, &CQuoteDispathCenter::ReceiveKLine,
            type);
    connect(center, &C::Signal_Vorn_QuoteDataCenter_ReceiveSubscribeLevel2, this,
            &CQuoteDispathCenter::ReceiveMMPLevel2, type);
}

// ---- registration

void CQuoteDispathCenter::RegisterStatic(const QString& exchange, const QString& code, CRequestObj* object)
{
    // The registry and the kind must name the same slot in each of these wrappers: the registry
    // decides who is called, the kind selects the cached record and the subscription. If they
    // differed, one kind would be subscribed while its objects waited in the set of another.
    CheckCache(Registry(QUOTE_STATIC), object, exchange, code, QUOTE_STATIC);
}

void CQuoteDispathCenter::RegisterStatistics(const QString& exchange, const QString& code, CRequestObj* object)
{
    CheckCache(Registry(QUOTE_STATISTICS), object, exchange, code, QUOTE_STATISTICS);
}

void CQuoteDispathCenter::RegisterDyna(const QString& exchange, const QString& code, CRequestObj* object)
{
    CheckCache(Registry(QUOTE_DYNA), object, exchange, code, QUOTE_DYNA);
}

void CQuoteDispathCenter::RegisterDynaPre(const QString& exchange, const QString& code, CRequestObj* object)
{
    // This brings about the pre-market subscription and serves a cached pre-market record, but
    // pushed ones go to the objects in the QUOTE_DYNA registry. An object that wants the pushes
    // has to call RegisterDyna as well; the same holds for the post-market kind.
    CheckCache(Registry(QUOTE_PRE_DYNA), object, exchange, code, QUOTE_PRE_DYNA);
}

void CQuoteDispathCenter::RegisterDynaPost(const QString& exchange, const QString& code, CRequestObj* object)
{
    CheckCache(Registry(QUOTE_POST_DYNA), object, exchange, code, QUOTE_POST_DYNA);
}

void CQuoteDispathCenter::RegisterTick(const QString& exchange, const QString& code, CRequestObj* object)
{
    CheckCache(Registry(QUOTE_TICK), object, exchange, code, QUOTE_TICK);
}

void CQuoteDispathCenter::RegisterMMP(const QString& exchange, const QString& code, CRequestObj* object)
{
    CheckCache(Registry(QUOTE_MMP), object, exchange, code, QUOTE_MMP);
}

void CQuoteDispathCenter::RegisterMMPLevel2(const QString& exchange, const QString& code, CRequestObj* object)
{
    CheckCache(Registry(QUOTE_MMP_LEVEL2), object, exchange, code, QUOTE_MMP_LEVEL2);
}

void CQuoteDispathCenter::RegisterStatus(const QString& exchange, const QString& code, CRequestObj* object)
{
    // When another object already follows the instrument's status, the cached status is sent from
    // inside this call, so the caller must be ready to receive it before registering.
    CheckCache(Registry(QUOTE_STATUS), object, exchange, code, QUOTE_STATUS);
}

void CQuoteDispathCenter::UnRegisterStatic(const QString& exchange, const QString& code, CRequestObj* object)
{
    Nothing(Registry(QUOTE_STATIC), object, exchange, code, QUOTE_STATIC);
}

void CQuoteDispathCenter::UnRegisterStatistics(const QString& exchange, const QString& code, CRequestObj* object)
{
    Nothing(Registry(QUOTE_STATISTICS), object, exchange, code, QUOTE_STATISTICS);
}

void CQuoteDispathCenter::UnRegisterDyna(const QString& exchange, const QString& code, CRequestObj* object)
{
    Nothing(Registry(QUOTE_DYNA), object, exchange, code, QUOTE_DYNA);
}

void CQuoteDispathCenter::UnRegisterDynaPre(const QString& exchange, const QString& code, CRequestObj* object)
{
    Nothing(Registry(QUOTE_PRE_DYNA), object, exchange, code, QUOTE_PRE_DYNA);
}

void CQuoteDispathCenter::UnRegisterDynaPost(const QString& exchange, const QString& code, CRequestObj* object)
{
    Nothing(Registry(QUOTE_POST_DYNA), object, exchange, code, QUOTE_POST_DYNA);
}

void CQuoteDispathCenter::UnRegisterTick(const QString& exchange, const QString& code, CRequestObj* object)
{
    Nothing(Registry(QUOTE_TICK), object, exchange, code, QUOTE_TICK);
}

void CQuoteDispathCenter::UnRegisterMMP(const QString& exchange, const QString& code, CRequestObj* object)
{
    Nothing(Registry(QUOTE_MMP), object, exchange, code, QUOTE_MMP);
}

void CQuoteDispathCenter::UnRegisterMMPLevel2(const QString& exchange, const QString& code, CRequestObj* object)
{
    Nothing(Registry(QUOTE_MMP_LEVEL2), object, exchange, code, QUOTE_MMP_LEVEL2);
}

void CQuoteDispathCenter::UnRegisterStatus(const QString& exchange, const QString& code, CRequestObj* object)
{
    Nothing(Registry(QUOTE_STATUS), object, exchange, code, QUOTE_STATUS);
}

void CQuoteDispathCenter::CheckCache(CStaticCache& registry, CRequestObj* object, const QString& exchange,
                                     const QString& code, EQuoteType kind)
{
    if (!object)
        return;
    const Key key(exchange, code);
    // Cached data is offered only while the key is already registered, that is, while a
    // subscription keeps it current. For a new key the record may be left over from an earlier
    // subscription, and the first answer of the new one serves the object instead.
    if (registry.Contains(key)) {
        // Served before it joins the set, so the fan-out of a reply that arrives meanwhile
        // cannot hand it the same record twice.
        if (CInstrumentInfo* info = CInstrumentCache::GetInstance()->Find(exchange, code)) {
            // The sender runs foreign code that may destroy the object. Without the guard a
            // dangling pointer would enter the registry and the counts.
            const QPointer<CRequestObj> guard(object);
            SendCache(object, info, LocalContext(exchange, code), kind);
            if (!guard)
                return;
        }
    }
    // The key goes in before the subscription: the data center may answer inside the call.
    // It may also have gone while the object was served, and is then subscribed anew.
    bool added = false;
    // For a first object both results are true and one subscription is made. A second object gives
    // added but not created, so it joins without a request. Registering the same object again
    // gives neither: it is served from the cache once more, but its count stays the same.
    const bool created = registry.Add(key, object, &added);
    // The count and the generation are brought up to date before the request, because an answer
    // inside that call already fans out and may make senders register or unregister.
    if (added) {
        ++m_registrationCounts[object];
        ++m_generation;
    }
    if (created)
        Request(exchange, code, kind);
}

// Hands out the stored display record as it is, without rebuilding it. Except for the level-2
// book, a record goes out only when its flag says that data has arrived, so an object does not get
// an empty one.
void CQuoteDispathCenter::SendCache(CRequestObj* object, CInstrumentInfo* info,
                                    const VornQtQutoteDataCenterResponseInfo& context, EQuoteType kind)
{
    switch (kind) {
    case QUOTE_STATIC:
        if (info->m_hasStatic)
            object->SendStatic(&info->m_static, context);
        break;
    case QUOTE_STATISTICS:
        if (info->m_hasStatistics)
            object->SendStatistics(&info->m_statistics, context);
        break;
    case QUOTE_DYNA:
        if (info->m_hasDyna)
            object->SendDyna(&info->m_dyna, context);
        break;
    case QUOTE_PRE_DYNA:
        if (info->m_hasPreDyna)
            object->SendPreDyna(&info->m_preDyna, context);
        break;
    case QUOTE_POST_DYNA:
        if (info->m_hasPostDyna)
            object->SendPostDyna(&info->m_postDyna, context);
        break;
    case QUOTE_TICK:
        if (info->m_hasTick)
            object->SendTick(&info->m_tick, context);
        break;
    case QUOTE_MMP:
        if (info->m_hasMMP)
            object->SendMMP(&info->m_mmp, context);
        break;
    case QUOTE_MMP_LEVEL2: {
        // Two senders run one after the other here, and the first may destroy the object; the
        // guard keeps the status from being sent to a destroyed one.
        const QPointer<CRequestObj> guard(object);
        object->SendMMPLevel2(&info->m_mmpLevel2, context);
        if (guard && info->m_hasStatus)
            object->SendStatus(&info->m_status, context);
        break;
    }
    case QUOTE_STATUS:
        // The server answers a status subscription once and pushes only changes: an object
        // that joins an instrument others follow would wait for the next change (the whole
        // pre-market session) with no status at all.
        if (info->m_hasStatus)
            object->SendStatus(&info->m_status, context);
        break;
    }
}

void CQuoteDispathCenter::Request(const QString& exchange, const QString& code, EQuoteType kind)
{
    // Connecting comes before subscribing, since the data center may answer inside the subscribe
    // call and that answer would otherwise reach no slot.
    Connect();
    const instrument_key key = KeyOf(exchange, code);
    InstrumentQuoteRequest& request = *m_pQuoteRequest;
    switch (kind) {
    case QUOTE_STATIC:
        request.SubscribeStatic(key);
        break;
    case QUOTE_STATISTICS:
        request.SubscribeStatistics(key);
        break;
    case QUOTE_DYNA:
        request.SubscribeDyna(key);
        break;
    case QUOTE_PRE_DYNA:
        request.SubscribePreDyna(key);
        break;
    case QUOTE_POST_DYNA:
        request.SubscribePostDyna(key);
        break;
    case QUOTE_TICK:
        request.SubscribeTick(key);
        break;
    case QUOTE_STATUS:
        request.SubscribeInstStatus(key);
        break;
    case QUOTE_MMP:
        request.SubscribeMMP(key);
        break;
    case QUOTE_MMP_LEVEL2:
        request.SubscribeLevel2(key);
        break;
    }
}

// The counterpart of Request and must cover the same kinds: a kind missing here would stay
// subscribed after its last object had left.
void CQuoteDispathCenter::CancelRequest(const QString& exchange, const QString& code, EQuoteType kind)
{
    const instrument_key key = KeyOf(exchange, code);
    InstrumentQuoteRequest& request = *m_pQuoteRequest;
    switch (kind) {
    case QUOTE_STATIC:
        request.UnsubscribeStatic(key);
        break;
    case QUOTE_STATISTICS:
        request.UnsubscribeStatistics(key);
        break;
    case QUOTE_DYNA:
        request.UnsubscribeDyna(key);
        break;
    case QUOTE_PRE_DYNA:
        request.UnsubscribePreDyna(key);
        break;
    case QUOTE_POST_DYNA:
        request.UnsubscribePostDyna(key);
        break;
    case QUOTE_TICK:
        request.UnsubscribeTick(key);
        break;
    case QUOTE_STATUS:
        request.UnsubscribeInstStatus(key);
        break;
    case QUOTE_MMP:
        request.UnsubscribeMMP(key);
        break;
    case QUOTE_MMP_LEVEL2:
        request.UnsubscribeLevel2(key);
        break;
    }
}

void CQuoteDispathCenter::Nothing(CStaticCache& registry, CRequestObj* object, const QString& exchange,
                                  const QString& code, EQuoteType kind)
{
    // Only the object that held the key last ends the subscription: a stranger's
    // unregistration must not stop the quotes of the others (or of the data center's
    // other users).
    bool emptied = false;
    // False means the object was not in the key's set; then the counts, the generation and the
    // subscription must all stay as they are.
    if (!registry.Remove(Key(exchange, code), object, &emptied))
        return;
    ++m_generation;
    // The count covers all kinds and instruments of the object: one registered for static data and
    // ticks of one instrument has 2, and its record goes with the second removal. Forget relies on
    // this, as a missing record lets it return at once.
    const auto count = m_registrationCounts.find(object);
    if (count != m_registrationCounts.end() && --count->second <= 0)
        m_registrationCounts.erase(count);
    if (emptied)
        CancelRequest(exchange, code, kind);
}

void CQuoteDispathCenter::Forget(CRequestObj* object)
{
    // The pointer serves only as a lookup key and is never dereferenced here, which matters
    // because the object is being destroyed.
    const auto count = m_registrationCounts.find(object);
    if (count == m_registrationCounts.end())
        return;
    m_registrationCounts.erase(count);
    ++m_generation;
    // The array index is the EQuoteType value, so the cast back names the kind to unsubscribe. The
    // unused slots 8, 9 and 10 take no registrations and yield no keys.
    for (std::size_t kind = 0; kind < m_registries.size(); ++kind)
        for (const Key& key : m_registries[kind].RemoveEverywhere(object))
            CancelRequest(key.first, key.second, EQuoteType(kind));
}

// ---- K-lines

void CQuoteDispathCenter::RegisterKline(const QString& exchange, const QString& code, PeriodType period,
                                        CRequestObj* object)
{
    // The receiver is replaced on every call, also when the subscription already exists and
    // nothing is requested. The latest caller thus takes over the replies for all K-line
    // subscriptions, including those made by others.
    m_pKlineReceiver = object;
    if (m_klineSubscriptions.emplace(exchange, code, int(period)).second) {
        Connect();
        m_pQuoteRequest->SubscribeKLine(KeyOf(exchange, code), period);
    }
}

void CQuoteDispathCenter::UnRegisterKline(const QString& exchange, const QString& code, PeriodType period,
                                          CRequestObj* /*object*/)
{
    // Registrations are not counted: after two for the same instrument and period, the first call
    // here erases the record and unsubscribes, and the second finds nothing to do.
    if (m_klineSubscriptions.erase({exchange, code, int(period)}) != 0)
        m_pQuoteRequest->UnsubscribeKLine(KeyOf(exchange, code), period);
}

// ---- one-shot ticks, cache upkeep

VornQtQutoteDataCenterRequestInfo CQuoteDispathCenter::ReqUnsubTick(const QString& exchange, const QString& code,
                                                                    long long startId, long long endId, int count,
                                                                    CRequestObj* /*object*/)
{
    // No registration is made here. The answer arrives in RecvUnsubTick, which calls the tick
    // registrants, so the caller must have used RegisterTick for this instrument to see it.
    Connect();
    return m_pQuoteRequest->RequestUnsubTick(KeyOf(exchange, code), startId, endId, count);
}

void CQuoteDispathCenter::ClearTickCache(const instrument_key& key)
{
    if (CInstrumentInfo* info = CInstrumentCache::GetInstance()->Find(key.exchange, key.code))
        info->ClearTick();
}

void CQuoteDispathCenter::ResendLastSnapShot()
{
    int calls = 0;
    CInstrumentCache* cache = CInstrumentCache::GetInstance();
    // Goes through the cached instruments, not the registrations, so objects waiting for an
    // instrument without an entry are passed over. The statistics flag is not checked here: an
    // entry that has only static data so far sends its statistics record as it stands.
    for (const Key& key : cache->Keys()) {
        CInstrumentInfo* info = cache->Find(key.first, key.second);
        if (!info)
            continue;
        const VornQtQutoteDataCenterResponseInfo context = LocalContext(key.first, key.second);
        // The counter runs on over all instruments: 3 objects on one and 1 on another log 4. The
        // refresh signal follows once every sender has run.
        FanOut(QUOTE_STATISTICS, key, info, context, [](CRequestObj* object, CInstrumentInfo* entry,
                                                        const VornQtQutoteDataCenterResponseInfo& c) {
            object->SendStatistics(&entry->m_statistics, c);
        }, &calls);
    }
    qCDebug(lcKestQuote) << "objVect_size" << calls;
    emit CGlobalVar::GetInstance()->Signal_Refresh_Quote();
}

void CQuoteDispathCenter::UnInit()
{
    for (CStaticCache& registry : m_registries)
        registry.Clear();
    // The counts must go together with the registries. An object destroyed afterwards then has no
    // record, so Forget returns without asking for any unsubscription.
    m_registrationCounts.clear();
    // The routes still hold pointers into the sets just cleared; moving the generation on makes
    // RegisteredAt look them up again before using them.
    ++m_generation;
}

// ---- replies

void CQuoteDispathCenter::RecvStatic(VornQtDataModuleQuoteResponseStatic* reply, const VornQtQutoteDataCenterResponseInfo& info)
{
    if (!reply)
        return;
    // The cache is asked directly and not through RouteOf, since this is the one reply that may
    // create the entry. The routes of the other kinds pick it up on their next lookup by name.
    const Key key(QString::fromStdString(info.exchange), QString::fromStdString(info.code));
    CInstrumentCache* cache = CInstrumentCache::GetInstance();
    CInstrumentInfo* entry = cache->Find(key.first, key.second);
    // Only static data starts an entry; later static replies leave its content alone. An
    // entry without static content yet (a first reply without rows, or an entry the status
    // bar made) takes it from the first reply that has some.
    if (!entry)
        entry = cache->Create(KeyOf(key.first, key.second));
    if (!entry->m_hasStatic)
        entry->UpdateStatic(reply);
    // The display record is rebuilt and sent on every static reply, also when the stored content
    // stayed the same, so registrants are called each time.
    CShowInfoBuilder::GetInstance()->BuildStatic(&entry->m_static, entry);
    FanOut(QUOTE_STATIC, key, entry, info, [](CRequestObj* o, CInstrumentInfo* e, const VornQtQutoteDataCenterResponseInfo& c) {
        o->SendStatic(&e->m_static, c);
    });
}

void CQuoteDispathCenter::ReceiveStatistics(VornQtDataModuleQuoteResponseStatistics* reply,
                                            const VornQtQutoteDataCenterResponseInfo& info)
{
    Route& route = RouteOf(info);
    CInstrumentInfo* entry = route.entry;
    if (!reply || !entry)
        return;
    // The order matters here and in the slots like this one: the builder works from the updated
    // entry, and the senders pass on a pointer to the finished record. Senders get the cached
    // record itself and not the reply, so all registrants share one object.
    entry->UpdateStatistics(reply);
    CShowInfoBuilder::GetInstance()->BuildStatistics(&entry->m_statistics, entry);
    FanOut(QUOTE_STATISTICS, route, info,
           [](CRequestObj* o, CInstrumentInfo* e, const VornQtQutoteDataCenterResponseInfo& c) {
               o->SendStatistics(&e->m_statistics, c);
           });
}

void CQuoteDispathCenter::RecvDyna(VornQtDataModuleQuoteResponseDyna* reply, const VornQtQutoteDataCenterResponseInfo& info)
{
    Route& route = RouteOf(info);
    CInstrumentInfo* entry = route.entry;
    if (!reply || !entry)
        return;
    const CShowInfoBuilder& builder = *CShowInfoBuilder::GetInstance();
    // All three sessions go to the real-time registrants; the session registries only
    // decide what is subscribed.
    switch (info.msgID) {
    case kDynaRegular:
        entry->UpdateDyna(reply);
        builder.BuildDyna(&entry->m_dyna, entry);
        FanOut(QUOTE_DYNA, route, info, [](CRequestObj* o, CInstrumentInfo* e, const VornQtQutoteDataCenterResponseInfo& c) {
            o->SendDyna(&e->m_dyna, c);
        });
        break;
    case kDynaPreMarket:
        entry->UpdatePreDyna(reply);
        builder.BuildExtDyna(&entry->m_preDyna, entry);
        FanOut(QUOTE_DYNA, route, info, [](CRequestObj* o, CInstrumentInfo* e, const VornQtQutoteDataCenterResponseInfo& c) {
            o->SendPreDyna(&e->m_preDyna, c);
        });
        break;
    case kDynaPostMarket:
        entry->UpdatePostDyna(reply);
        builder.BuildExtDyna(&entry->m_postDyna, entry);
        FanOut(QUOTE_DYNA, route, info, [](CRequestObj* o, CInstrumentInfo* e, const VornQtQutoteDataCenterResponseInfo& c) {
            o->SendPostDyna(&e->m_postDyna, c);
        });
        break;
    default:
        break;
    }
}

void CQuoteDispathCenter::RecvTick(VornQtDataModuleQuoteResponseTick* reply, const VornQtQutoteDataCenterResponseInfo& info)
{
    if (!reply)
        return;
    // The rows are checked before the route is looked up, so an empty push neither touches the
    // cached ticks nor calls a sender.
    const CRequestObj::ContentList contents = reply->GetResponseContentList();
    if (contents.empty())
        return;
    Route& route = RouteOf(info);
    CInstrumentInfo* entry = route.entry;
    if (!entry)
        return;
    entry->UpdateTick(reply);
    CShowInfoBuilder::GetInstance()->BuildTick(&entry->m_tick, entry, contents, QString::fromStdString(info.exchange));
    FanOut(QUOTE_TICK, route, info, [](CRequestObj* o, CInstrumentInfo* e, const VornQtQutoteDataCenterResponseInfo& c) {
        o->SendTick(&e->m_tick, c);
    });
}

void CQuoteDispathCenter::RecvUnsubTick(VornQtDataModuleQuoteResponseTick* reply, const VornQtQutoteDataCenterResponseInfo& info)
{
    Route& route = RouteOf(info);
    CInstrumentInfo* entry = route.entry;
    if (!reply || !entry)
        return;
    // A record of its own: the cached tick rows stay as they are.
    CTickShowInfo rows;
    // An answer without rows is built and emitted like any other, so the registrants also learn
    // that a one-shot request brought nothing.
    CShowInfoBuilder::GetInstance()->BuildTick(&rows, entry, reply->GetResponseContentList(),
                                               QString::fromStdString(info.exchange));
    // The record lives on this stack frame, so a receiver has to read or copy it during the
    // signal; the pointer is invalid once this slot returns.
    ForEachRegistered(QUOTE_TICK, route.key, RegisteredAt(route, QUOTE_TICK),
                      [&](CRequestObj* object) { emit object->Quote_signal_UnsubTick(&rows, info); });
}

void CQuoteDispathCenter::RecvMMP(VornQtDataModuleQuoteResponseMMP* reply, const VornQtQutoteDataCenterResponseInfo& info)
{
    Route& route = RouteOf(info);
    CInstrumentInfo* entry = route.entry;
    if (!reply || !entry)
        return;
    entry->UpdateMMP(reply);
    CShowInfoBuilder::GetInstance()->BuildMMP(&entry->m_mmp, entry);
    FanOut(QUOTE_MMP, route, info, [](CRequestObj* o, CInstrumentInfo* e, const VornQtQutoteDataCenterResponseInfo& c) {
        o->SendMMP(&e->m_mmp, c);
    });
}

void CQuoteDispathCenter::ReceiveMMPLevel2(VornQtDataModuleQuoteResponseLevel2* reply,
                                           const VornQtQutoteDataCenterResponseInfo& info)
{
    Route& route = RouteOf(info);
    CInstrumentInfo* entry = route.entry;
    if (!reply || !entry)
        return;
    entry->UpdateMMPLevel2(reply);
    CShowInfoBuilder::GetInstance()->BuildMMPLevel2(&entry->m_mmpLevel2, entry);
    FanOut(QUOTE_MMP_LEVEL2, route, info,
           [](CRequestObj* o, CInstrumentInfo* e, const VornQtQutoteDataCenterResponseInfo& c) {
               o->SendMMPLevel2(&e->m_mmpLevel2, c);
           });
}

void CQuoteDispathCenter::RecvStatus(VornQtDataModuleQuoteResponseInstStatus* reply,
                                     const VornQtQutoteDataCenterResponseInfo& info)
{
    Route& route = RouteOf(info);
    CInstrumentInfo* entry = route.entry;
    if (!reply || !entry)
        return;
    // Status has no builder step: the update fills the very record that is sent.
    entry->UpdateStatus(reply);
    FanOut(QUOTE_STATUS, route, info, [](CRequestObj* o, CInstrumentInfo* e, const VornQtQutoteDataCenterResponseInfo& c) {
        o->SendStatus(&e->m_status, c);
    });
}

void CQuoteDispathCenter::ReceiveKLine(VornQtDataModuleQuoteResponseKLine* reply, const VornQtQutoteDataCenterResponseInfo& info)
{
    // K-lines go past the cache and the routes, so they need no earlier static reply. The receiver
    // is a QPointer and turns null when its object is destroyed; replies are then dropped until
    // another object registers.
    if (!reply || !m_pKlineReceiver)
        return;
    // One receiver gets the rows of every instrument and period, so it has to use the context to
    // tell which subscription they belong to.
    m_pKlineReceiver->SendKline(reply->GetResponseContentList(), info);
}
