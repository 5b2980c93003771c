/*
 * Gives the list objects a table-driven way to enter and leave dispatcher registrations, and a
 * shared path for stock details. Two keys carry the state: the requested key is set when a request
 * starts, and the served key by StaticStage when the static reply arrives; cancelling leaves both.
 * For details, StartStockDetail runs one task per instrument at a time, and ShowStockDetail later
 * writes the answer into the instrument cache and signals the cached record.
 */
#include "CListQuoteObj.h"

#include "CHttpQuoteDataCenter.h"
#include "CInstrumentCache.h"
#include "CRequestTask.h"
#include "CRspStockDetail.h"
#include "CShowInfoBuilder.h"
#include "MarketTables.h"

#include <QPointer>

namespace {

const QString kDelayPrefix = QStringLiteral("DELAY_");

using Registration = void (CQuoteDispathCenter::*)(const QString&, const QString&, CRequestObj*);

// Pairs the two calls of a kind, so what Register enters, Unregister can leave by the same lookup.
struct KindCalls
{
    EQuoteType kind;
    Registration enter;
    Registration leave;
};

const KindCalls kKindCalls[] = {
    {QUOTE_STATIC, &CQuoteDispathCenter::RegisterStatic, &CQuoteDispathCenter::UnRegisterStatic},
    {QUOTE_STATISTICS, &CQuoteDispathCenter::RegisterStatistics, &CQuoteDispathCenter::UnRegisterStatistics},
    {QUOTE_DYNA, &CQuoteDispathCenter::RegisterDyna, &CQuoteDispathCenter::UnRegisterDyna},
    {QUOTE_PRE_DYNA, &CQuoteDispathCenter::RegisterDynaPre, &CQuoteDispathCenter::UnRegisterDynaPre},
    {QUOTE_POST_DYNA, &CQuoteDispathCenter::RegisterDynaPost, &CQuoteDispathCenter::UnRegisterDynaPost},
    {QUOTE_TICK, &CQuoteDispathCenter::RegisterTick, &CQuoteDispathCenter::UnRegisterTick},
    {QUOTE_STATUS, &CQuoteDispathCenter::RegisterStatus, &CQuoteDispathCenter::UnRegisterStatus},
    {QUOTE_MMP, &CQuoteDispathCenter::RegisterMMP, &CQuoteDispathCenter::UnRegisterMMP},
    {QUOTE_MMP_LEVEL2, &CQuoteDispathCenter::RegisterMMPLevel2, &CQuoteDispathCenter::UnRegisterMMPLevel2},
};

const KindCalls& CallsOf(EQuoteType kind)
{
    for (const KindCalls& calls : kKindCalls)
        if (calls.kind == kind)
            return calls;
    // A kind missing from the table would fall back to the static calls, so a new kind needs its
    // own row first.
    return kKindCalls[0]; // every kind a list object uses is in the table
}

} // namespace

CListQuoteObj::CListQuoteObj(std::vector<EQuoteType> cancelKinds)
    : CRequestObj(RefData::OnFirstUse)
    , m_cancelKinds(std::move(cancelKinds))
{
}

// The call is qualified because the derived part is already gone; the keys and kinds it reads
// still exist.
CListQuoteObj::~CListQuoteObj()
{
    // An object that never asked for anything has nothing to leave.
    if (m_requestedKey != instrument_key() || m_servedKey != instrument_key())
        CListQuoteObj::CancelRequest();
}

void CListQuoteObj::SendTick(CTickShowInfo* /*info*/, const Context& /*context*/) {}

void CListQuoteObj::Request(const QString& exchange, const QString& code)
{
    // Before the base registers: a cached instrument runs the whole chain inside it.
    m_requestedKey = instrument_key(exchange, code);
    CRequestObj::Request(exchange, code);
}

void CListQuoteObj::CancelRequest()
{
    // The keys differ while a new request waits for its static reply: with A served and B
    // requested, both are left.
    Unregister(m_servedKey);
    if (m_requestedKey != m_servedKey)
        Unregister(m_requestedKey);
}

instrument_key CListQuoteObj::KeyOf(const Context& context)
{
    return instrument_key(QString::fromStdString(context.exchange), QString::fromStdString(context.code));
}

CListQuoteObj::Context CListQuoteObj::ContextOf(const instrument_key& key)
{
    Context context;
    context.exchange = key.exchange.toStdString();
    context.code = key.code.toStdString();
    return context;
}

CListQuoteObj::Context CListQuoteObj::WithoutDelayPrefix(const Context& context)
{
    Context copy = context;
    // Removes just the first match, six characters long: DELAY_X gives X, and DELAY_DELAY_X gives
    // DELAY_X.
    const std::string::size_type at = copy.exchange.find("DELAY_");
    if (at != std::string::npos)
        copy.exchange.erase(at, 6);
    return copy;
}

QString CListQuoteObj::WithoutDelayPrefixes(QString exchange)
{
    // Removes every match, so DELAY_DELAY_X gives X here.
    return exchange.remove(kDelayPrefix);
}

void CListQuoteObj::Register(const std::vector<EQuoteType>& kinds, const instrument_key& key)
{
    CQuoteDispathCenter* dispatcher = CQuoteDispathCenter::GetInstance();
    for (EQuoteType kind : kinds)
        (dispatcher->*CallsOf(kind).enter)(key.exchange, key.code, this);
}

void CListQuoteObj::RegisterFirstStage(const instrument_key& key)
{
    // Stored before registering, so that a cancel finds the key even if replies arrive inside the
    // call.
    m_requestedKey = instrument_key(key.exchange, key.code);
    Register({QUOTE_STATIC}, key);
}

void CListQuoteObj::StaticStage(const Context& context)
{
    // Takes the key from the reply and stores it first, because the statistics reply may come
    // during the registration.
    m_servedKey = KeyOf(context);
    Register({QUOTE_STATISTICS}, m_servedKey);
}

void CListQuoteObj::Unregister(const instrument_key& key)
{
    CQuoteDispathCenter* dispatcher = CQuoteDispathCenter::GetInstance();
    for (EQuoteType kind : m_cancelKinds)
        (dispatcher->*CallsOf(kind).leave)(key.exchange, key.code, this);
}

void CListQuoteObj::StartStockDetail(const instrument_key& key)
{
    const instrument_key asked(key.exchange, key.code);
    // The stored record is replaced by each answer, but asking again before the
    // outstanding answer came only repeats the same call.
    if (!m_stockDetailPending.insert(asked).second)
        return;
    auto* task = new CRequestTask(this, asked);
    const QPointer<CListQuoteObj> self(this);
    // Set before run so that an answer arriving inside it still clears the pending entry; the
    // QPointer covers this object being destroyed first.
    task->SetFinished([self, asked] {
        if (self)
            self->m_stockDetailPending.erase(asked);
    });
    task->run();
}

void CListQuoteObj::ShowStockDetail(const QString& exchange, const QString& code)
{
    if (!IsStockDetailAnswerFor(exchange, code))
        return; // failed, or asked for an instrument no longer served: the cache keeps its record
    // Locking keeps the answer alive while it is read.
    const std::shared_ptr<CRspStockDetail> reply = GetHttpRequest()->GetStockDetail().lock();
    if (!reply)
        return;
    const QString market = ExchangeMarketMap.value(exchange);
    const CRspStockDetail::StStockDetail detail = reply->GetStockDetail(code.toStdString(), market.toStdString());
    CInstrumentInfo* entry = CInstrumentCache::GetInstance()->Find(exchange, code);
    if (!entry)
        return;
    // Updated first, since the display record is built from the entry.
    entry->UpdateStockDetail(detail);
    CShowInfoBuilder::GetInstance()->BuildStockDetail(&entry->m_stockDetail, entry);
    // Passes a pointer into the cache entry, not a copy.
    emit quote_signal_stock_detail(&entry->m_stockDetail, ContextOf(instrument_key(exchange, code)));
}
