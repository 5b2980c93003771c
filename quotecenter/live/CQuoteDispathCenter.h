#pragma once

#include "CStaticCache.h"
#include "QuoteCenterTypes.h"
#include "VexaDataModuleQuoteDefine.h"
#include "VornQtQuoteDataCenterCommonInfo.h"
#include "VornQtQuoteDataCenterReplyTypes.h"
#include "kestquotecenter_export.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <deque>
#include <vector>

class CInstrumentInfo;
class CRequestObj;
class InstrumentQuoteRequest;
class VornQtQuoteDataCenter;

// The quote kinds the dispatcher keeps registries for. 8, 9 and 10 are not used.
enum EQuoteType : int {
    QUOTE_STATIC = 0,
    QUOTE_STATISTICS = 1,
    QUOTE_DYNA = 2,
    QUOTE_PRE_DYNA = 3,
    QUOTE_POST_DYNA = 4,
    QUOTE_TICK = 5,
    QUOTE_STATUS = 6,
    QUOTE_MMP = 7,
    QUOTE_MMP_LEVEL2 = 11,
};

// Where live quotes enter the quote library. For each quote kind it keeps which request
// objects want which instrument; it subscribes an instrument and kind at the quote data
// center when the first object asks and unsubscribes when the last one leaves; it stores
// each reply in the per-instrument cache, has the display record rebuilt and calls the
// matching sender of every registered object. An object that registers a kind whose data is
// cached is served at once. Only a static reply makes an instrument's cache entry; replies
// of other kinds for an instrument without one are dropped.
//
// A fan-out runs over a copy of the registered set (in a list kept for reuse), so a sender
// may register or unregister itself or others; an object that left the set meanwhile (or was destroyed) gets nothing
// more. Process-wide singleton on the GUI thread; the request objects are its clients.
class KESTQUOTECENTER_EXPORT CQuoteDispathCenter : public QObject
{
    Q_OBJECT
public:
    using PeriodType = Tavrel::DataModule::Quote::VexaDataModuleQuotePeriodType;

    static CQuoteDispathCenter* GetInstance();

    // Connects the reply signals of the entry object's data center; a second call connects
    // nothing twice. Run by the constructor, and again by a subscription when the data
    // center came after the dispatcher.
    void Connect();

    void RegisterStatic(const QString& exchange, const QString& code, CRequestObj* object);
    void RegisterStatistics(const QString& exchange, const QString& code, CRequestObj* object);
    void RegisterDyna(const QString& exchange, const QString& code, CRequestObj* object);
    void RegisterDynaPre(const QString& exchange, const QString& code, CRequestObj* object);
    void RegisterDynaPost(const QString& exchange, const QString& code, CRequestObj* object);
    void RegisterTick(const QString& exchange, const QString& code, CRequestObj* object);
    void RegisterMMP(const QString& exchange, const QString& code, CRequestObj* object);
    // Serves the cached level-2 book at once (also before any level-2 data came), then the
    // cached status.
    void RegisterMMPLevel2(const QString& exchange, const QString& code, CRequestObj* object);
    // Served only by the next status reply.
    void RegisterStatus(const QString& exchange, const QString& code, CRequestObj* object);

    // Each unsubscribes only when it removed the object and no object is left for the
    // instrument; an object or instrument that was not registered changes nothing.
    void UnRegisterStatic(const QString& exchange, const QString& code, CRequestObj* object);
    void UnRegisterStatistics(const QString& exchange, const QString& code, CRequestObj* object);
    void UnRegisterDyna(const QString& exchange, const QString& code, CRequestObj* object);
    void UnRegisterDynaPre(const QString& exchange, const QString& code, CRequestObj* object);
    void UnRegisterDynaPost(const QString& exchange, const QString& code, CRequestObj* object);
    void UnRegisterTick(const QString& exchange, const QString& code, CRequestObj* object);
    void UnRegisterMMP(const QString& exchange, const QString& code, CRequestObj* object);
    void UnRegisterMMPLevel2(const QString& exchange, const QString& code, CRequestObj* object);
    void UnRegisterStatus(const QString& exchange, const QString& code, CRequestObj* object);

    // The object becomes the one receiver of K-line replies, whatever their instrument. The
    // subscription is kept per instrument and period: a repeated registration subscribes
    // once, and UnRegisterKline drops it once (the receiver stays).
    void RegisterKline(const QString& exchange, const QString& code, PeriodType period, CRequestObj* object);
    void UnRegisterKline(const QString& exchange, const QString& code, PeriodType period, CRequestObj* object);

    // A one-shot tick request; the answer reaches every object registered for ticks of the
    // instrument as Quote_signal_UnsubTick. The object is not recorded.
    VornQtQutoteDataCenterRequestInfo ReqUnsubTick(const QString& exchange, const QString& code, long long startId,
                                                   long long endId, int count, CRequestObj* object);
    // Empties the cached tick rows of the instrument, when it has a cache entry.
    void ClearTickCache(const instrument_key& key);
    // Re-sends the cached statistics to every statistics registrant, writes "objVect_size"
    // with the number of calls, then emits CGlobalVar::Signal_Refresh_Quote. Runs when the
    // colour mode changes.
    void ResendLastSnapShot();
    // Empties every registry; cache entries, subscriptions and the K-line receiver stay.
    void UnInit();

    CQuoteDispathCenter(const CQuoteDispathCenter&) = delete;
    CQuoteDispathCenter& operator=(const CQuoteDispathCenter&) = delete;

private slots:
    void RecvStatic(VornQtDataModuleQuoteResponseStatic* reply, const VornQtQutoteDataCenterResponseInfo& info);
    void ReceiveStatistics(VornQtDataModuleQuoteResponseStatistics* reply, const VornQtQutoteDataCenterResponseInfo& info);
    void RecvDyna(VornQtDataModuleQuoteResponseDyna* reply, const VornQtQutoteDataCenterResponseInfo& info);
    void RecvTick(VornQtDataModuleQuoteResponseTick* reply, const VornQtQutoteDataCenterResponseInfo& info);
    void RecvUnsubTick(VornQtDataModuleQuoteResponseTick* reply, const VornQtQutoteDataCenterResponseInfo& info);
    void RecvMMP(VornQtDataModuleQuoteResponseMMP* reply, const VornQtQutoteDataCenterResponseInfo& info);
    void ReceiveMMPLevel2(VornQtDataModuleQuoteResponseLevel2* reply, const VornQtQutoteDataCenterResponseInfo& info);
    void RecvStatus(VornQtDataModuleQuoteResponseInstStatus* reply, const VornQtQutoteDataCenterResponseInfo& info);
    void ReceiveKLine(VornQtDataModuleQuoteResponseKLine* reply, const VornQtQutoteDataCenterResponseInfo& info);

private:
    friend class CRequestObj;
    using Key = CStaticCache::Key;
    using Sender = void (*)(CRequestObj*, CInstrumentInfo*, const VornQtQutoteDataCenterResponseInfo&);

    CQuoteDispathCenter();
    ~CQuoteDispathCenter() override;

    CStaticCache& Registry(EQuoteType kind) { return m_registries[kind]; }
    void CheckCache(CStaticCache& registry, CRequestObj* object, const QString& exchange, const QString& code,
                    EQuoteType kind);
    void SendCache(CRequestObj* object, CInstrumentInfo* info, const VornQtQutoteDataCenterResponseInfo& context,
                   EQuoteType kind);
    void Request(const QString& exchange, const QString& code, EQuoteType kind);
    void CancelRequest(const QString& exchange, const QString& code, EQuoteType kind);
    void Nothing(CStaticCache& registry, CRequestObj* object, const QString& exchange, const QString& code,
                 EQuoteType kind);
    struct Route;
    // Calls send for every object of the key's set in `kind`'s registry that is still there.
    // Counts the calls in *calls when given.
    void FanOut(EQuoteType kind, const Key& key, CInstrumentInfo* info, const VornQtQutoteDataCenterResponseInfo& context,
                Sender send, int* calls = nullptr);
    void FanOut(EQuoteType kind, Route& route, const VornQtQutoteDataCenterResponseInfo& context, Sender send);
    // Runs call(object) for every object of `objects`, the key's set in `kind`'s registry, over
    // a copy; an object that left the set meanwhile is skipped. Returns the number of calls.
    template <class Call>
    int ForEachRegistered(EQuoteType kind, const Key& key, const CStaticCache::Objects* objects, Call call);
    // A destroyed object's registrations go; keys it held alone are unsubscribed.
    void Forget(CRequestObj* object);

    // A reply's instrument as the registries and the cache know it, found without making
    // texts; `entry` is null while the cache has none.
    struct Route
    {
        std::string exchange;
        std::string code;
        Key key;
        CInstrumentInfo* entry = nullptr;
        // The key's set per registry, as looked up at the registry generation beside it.
        std::array<const CStaticCache::Objects*, 12> sets{};
        std::array<quint64, 12> setsAt;
        Route() { setsAt.fill(~quint64(0)); }
    };
    Route& RouteOf(const VornQtQutoteDataCenterResponseInfo& info);
    Route& RouteByName(const VornQtQutoteDataCenterResponseInfo& info);
    // The route's set in `kind`'s registry, looked up again only after a registry change.
    const CStaticCache::Objects* RegisteredAt(Route& route, EQuoteType kind);
    static CQuoteDispathCenter* Existing();

    // Indexed by EQuoteType; 8, 9 and 10 take no registrations.
    std::array<CStaticCache, 12> m_registries;
    std::unique_ptr<InstrumentQuoteRequest> m_pQuoteRequest;
    QPointer<CRequestObj> m_pKlineReceiver;
    // K-line subscriptions made here: exchange, code, period.
    std::set<std::tuple<QString, QString, int>> m_klineSubscriptions;
    // Registrations per object, so that a destroyed object that holds none costs nothing.
    std::unordered_map<CRequestObj*, int> m_registrationCounts;
    QPointer<VornQtQuoteDataCenter> m_connectedCenter;
    // Changes with every registry change, so that a fan-out checks membership only when
    // its senders changed something.
    quint64 m_generation = 0;

    using RouteName = std::pair<std::string_view, std::string_view>;
    struct RouteNameHash
    {
        std::size_t operator()(const RouteName& name) const
        {
            const std::hash<std::string_view> hash;
            return hash(name.first) ^ (hash(name.second) * 31u);
        }
    };
    // Only instruments with a cache entry, whose entries are never removed; the names point
    // into the routes.
    std::unordered_map<RouteName, std::unique_ptr<Route>, RouteNameHash> m_routes;
    Route m_unrouted; // a reply's instrument that has no entry
    // The same routes by the request id of the subscription whose pushes they took, so that
    // a push finds its route without hashing texts; a hit is checked against the names.
    std::unordered_map<std::uint64_t, Route*> m_routesByRequest;
    // Lists of fan-outs in progress, one per nesting level, kept with their capacity; a
    // deque, so that a nested fan-out adding a level leaves the outer levels' lists in place.
    std::deque<std::vector<CRequestObj*>> m_fanOutLists;
    std::size_t m_fanOutDepth = 0;
};
