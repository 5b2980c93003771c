/*
 * Keeps an object's dispatcher registrations tied to the one instrument it follows, and fetches
 * that instrument's stock detail. Follow drops the old registrations, stores the new texts and
 * registers the static data; the order-book methods then work on the stored texts. Stock detail
 * takes its own path: a task sends the request, and ShowStockDetail later moves the reply into the
 * instrument cache and on to the listeners.
 */
#include "CFollowQuoteObj.h"

#include "CHttpQuoteDataCenter.h"
#include "CInstrumentCache.h"
#include "CInstrumentListCenter.h"
#include "CQuoteDispathCenter.h"
#include "CRequestTask.h"
#include "CRspStockDetail.h"
#include "CShowInfoBuilder.h"
#include "MarketTables.h"

#include <QPointer>

CFollowQuoteObj::CFollowQuoteObj() = default;

CFollowQuoteObj::~CFollowQuoteObj() = default;

instrument_key CFollowQuoteObj::KeyOf(const Context& context)
{
    return instrument_key(QString::fromStdString(context.exchange), QString::fromStdString(context.code));
}

CFollowQuoteObj::Context CFollowQuoteObj::ContextOf(const QString& exchange, const QString& code)
{
    Context context;
    context.exchange = exchange.toStdString();
    context.code = code.toStdString();
    return context;
}

bool CFollowQuoteObj::UsesLevelTwo(const QString& exchange)
{
    // Whole, case-sensitive matches; for any other exchange the user's rights are not even looked
    // up.
    const bool withBook = exchange == QLatin1String("HKSE") || exchange == QLatin1String("GEM")
        || exchange == QLatin1String("MBD");
    return withBook && CInstrumentListCenter::IsUserLevelTwo();
}

bool CFollowQuoteObj::Follow(const instrument_key& key)
{
    if (key.code.isEmpty())
        return false;
    // Has to come before the texts change, because cancelling unregisters by the stored exchange
    // and code.
    CancelRequest();
    m_strExchange = key.exchange;
    m_strCode = key.code;
    m_strName = key.name;
    // Comes last because the dispatcher can serve a record it already holds, and the handlers read
    // the texts stored above.
    CQuoteDispathCenter::GetInstance()->RegisterStatic(m_strExchange, m_strCode, this);
    return true;
}

void CFollowQuoteObj::ServeAgain()
{
    // Already registered: the dispatcher serves its held record and adds nothing.
    if (!m_strCode.isEmpty())
        CQuoteDispathCenter::GetInstance()->RegisterStatic(m_strExchange, m_strCode, this);
}

void CFollowQuoteObj::RegisterOrderBook()
{
    CQuoteDispathCenter* dispatcher = CQuoteDispathCenter::GetInstance();
    if (UsesLevelTwo(m_strExchange))
        dispatcher->RegisterMMPLevel2(m_strExchange, m_strCode, this);
    else
        dispatcher->RegisterMMP(m_strExchange, m_strCode, this);
}

void CFollowQuoteObj::UnRegisterOrderBooks()
{
    // The rights may have changed since registration, so asking UsesLevelTwo here could pick the
    // wrong book and leave the other one registered.
    CQuoteDispathCenter* dispatcher = CQuoteDispathCenter::GetInstance();
    dispatcher->UnRegisterMMPLevel2(m_strExchange, m_strCode, this);
    dispatcher->UnRegisterMMP(m_strExchange, m_strCode, this);
}

void CFollowQuoteObj::RequestStockDetail(const instrument_key& key)
{
    // Built without the name, so one instrument under two names counts as one request.
    const instrument_key asked(key.exchange, key.code);
    // Every statistics reply would ask again; one answer per instrument in flight is enough.
    if (!m_stockDetailPending.insert(asked).second)
        return;
    auto* task = new CRequestTask(this, asked);
    const QPointer<CFollowQuoteObj> self(this);
    // Set before the task runs, so that its end is not missed. Without the erase this object would
    // never ask for the instrument again; the guarded pointer covers an object destroyed in the
    // meantime.
    task->SetFinished([self, asked] {
        if (self)
            self->m_stockDetailPending.erase(asked);
    });
    task->run();
}

void CFollowQuoteObj::ShowStockDetail()
{
    if (!IsStockDetailAnswerFor(m_strExchange, m_strCode))
        return; // failed, or asked for an instrument no longer followed: the cache keeps its record
    // The shared pointer keeps the reply alive while it is read, even if the center lets go of it.
    const std::shared_ptr<CRspStockDetail> reply = GetHttpRequest()->GetStockDetail().lock();
    if (!reply)
        return;
    const QString market = ExchangeMarketMap.value(m_strExchange);
    const CRspStockDetail::StStockDetail detail = reply->GetStockDetail(m_strCode.toStdString(), market.toStdString());
    CInstrumentInfo* entry = CInstrumentCache::GetInstance()->Find(m_strExchange, m_strCode);
    if (!entry)
        return;
    // The entry is updated first because the display record is built from it. Listeners receive a
    // pointer into the cache entry, not a copy.
    entry->UpdateStockDetail(detail);
    CShowInfoBuilder::GetInstance()->BuildStockDetail(&entry->m_stockDetail, entry);
    emit quote_signal_stock_detail(&entry->m_stockDetail, ContextOf(m_strExchange, m_strCode));
}
