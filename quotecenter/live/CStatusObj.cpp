/*
 * Feeds the status bar from two sources. Instruments registered at the dispatcher go through a
 * chain, in which static data leads to statistics and statistics to the dyna, pre, post and status
 * kinds, and each delivery is passed on as a signal. US and Hong Kong indices are polled over HTTP
 * into records shared by the whole process. RecvIndex updates those records without a signal;
 * IndexChange emits them when the bar switches market.
 */
#include "CStatusObj.h"

#include "CGlobalVar.h"
#include "CHttpIndexDataCenter.h"
#include "CInstrumentCache.h"
#include "CQuoteDispathCenter.h"
#include "CReqIndex.h"
#include "CRspIndex.h"
#include "CShowInfoBuilder.h"
#include "MarketTables.h"

#include <QTimer>
#include <QtDebug>

// Must stay above IndexDynaMap, which is filled from it: within one source file such objects are
// initialized in the order of their definitions.
const std::map<int, instrument_key> IndexKeyMap = {
    {Index::DJI, instrument_key(QStringLiteral("USINDEX"), QStringLiteral(".DJI"))},
    {Index::IXIC, instrument_key(QStringLiteral("USINDEX"), QStringLiteral(".IXIC"))},
    {Index::INX, instrument_key(QStringLiteral("USINDEX"), QStringLiteral(".INX"))},
    {Index::HSI, instrument_key(QStringLiteral("HKINDEX"), QStringLiteral(".HSI"))},
    {Index::HSCEI, instrument_key(QStringLiteral("HKINDEX"), QStringLiteral(".HSCEI"))},
    {Index::HSCCI, instrument_key(QStringLiteral("HKINDEX"), QStringLiteral(".HSCCI"))},
};

namespace {
// Owns the records the table below hands out, for the life of the process; map nodes
// never move, so the pointers stay valid.
std::map<instrument_key, CDynaShowInfo> indexDynaRecords;
} // namespace

// The operator[] call creates the blank record whose address is stored, so each index in
// IndexKeyMap has a record before the first reply arrives.
const std::map<instrument_key, CDynaShowInfo*> IndexDynaMap = [] {
    std::map<instrument_key, CDynaShowInfo*> records;
    for (const auto& [type, key] : IndexKeyMap)
        records.emplace(key, &indexDynaRecords[key]);
    return records;
}();

namespace {

// The leading 2 and 1 are the codes that Qt's SIGNAL and SLOT macros put before a signature. Qt
// matches these texts at run time, so a renamed signal, slot or argument type fails in connect,
// not in the build.
constexpr const char* kChangeIndexSignal = "2Signal_ChangeIndex(EStatusIndexType)";
constexpr const char* kIndexChangeSlot = "1IndexChange(EStatusIndexType)";

// Cleared by the first index change of any status object.
bool firstIndexChange = true;

instrument_key KeyOf(const VornQtQutoteDataCenterResponseInfo& context)
{
    return instrument_key(QString::fromStdString(context.exchange), QString::fromStdString(context.code));
}

CDynaShowInfo* RecordOf(const instrument_key& index)
{
    // The key is rebuilt from exchange and code because the table's keys have no third text; one
    // in the caller's key must not spoil the match.
    const auto it = IndexDynaMap.find(instrument_key(index.exchange, index.code));
    return it == IndexDynaMap.end() ? nullptr : it->second;
}

} // namespace

CStatusObj::CStatusObj(int refreshIntervalMs) : m_center(std::make_unique<CHttpIndexDataCenter>())
{
    // A failed connection is not fatal: the polling below still starts, but IndexChange is then
    // not called through this signal.
    if (!connect(CGlobalVar::GetInstance(), kChangeIndexSignal, this, kIndexChangeSlot))
        qWarning("CStatusObj: cannot follow the status bar's index market");
    for (const auto& [market, indices] : IndexListMap) {
        // The mainland list is registered at the dispatcher by IndexChange, so it is passed over
        // here.
        if (market == QUOTECENTER::STATUS_INDEX_CN || !indices)
            continue;
        for (const instrument_key& index : *indices)
            CInstrumentCache::GetInstance()->Create(instrument_key(index.exchange, index.code));
    }
    // Asks at once; otherwise the records would stay blank for a whole refresh interval.
    ReqIndex();
    m_timer = new QTimer(this);
    connect(m_timer, &QTimer::timeout, this, &CStatusObj::ReqIndex);
    m_timer->start(refreshIntervalMs);
}

CStatusObj::~CStatusObj()
{
    // Cut here because QObject's own destructor would do it only after this class's members are
    // gone.
    disconnect(CGlobalVar::GetInstance(), kChangeIndexSignal, this, kIndexChangeSlot);
}

void CStatusObj::SendStatic(CStaticShowInfo* info, const VornQtQutoteDataCenterResponseInfo& context)
{
    emit quote_signal_static(info, context);
    // The key comes from the context, not from m_strExchange and m_strCode, because one status
    // object follows many instruments.
    const instrument_key key = KeyOf(context);
    CQuoteDispathCenter::GetInstance()->RegisterStatistics(key.exchange, key.code, this);
}

void CStatusObj::SendStatistics(CStatisticsShowInfo* info, const VornQtQutoteDataCenterResponseInfo& context)
{
    // Emitted before registering, so directly connected views handle the statistics ahead of any
    // delivery the registrations below set off.
    emit quote_signal_statistics(info, context);
    const instrument_key key = KeyOf(context);
    CQuoteDispathCenter* dispatcher = CQuoteDispathCenter::GetInstance();
    dispatcher->RegisterDyna(key.exchange, key.code, this);
    dispatcher->RegisterDynaPre(key.exchange, key.code, this);
    dispatcher->RegisterDynaPost(key.exchange, key.code, this);
    dispatcher->RegisterStatus(key.exchange, key.code, this);
}

void CStatusObj::SendDyna(CDynaShowInfo* info, const VornQtQutoteDataCenterResponseInfo& context)
{
    emit quote_signal_dyna(info, context);
}

void CStatusObj::SendPreDyna(CDynaShowInfo* info, const VornQtQutoteDataCenterResponseInfo& context)
{
    emit quote_signal_predyna(info, context);
}

void CStatusObj::SendPostDyna(CDynaShowInfo* info, const VornQtQutoteDataCenterResponseInfo& context)
{
    emit quote_signal_postdyna(info, context);
}

void CStatusObj::SendStatus(CInstrumentStatusShowInfo* info, const VornQtQutoteDataCenterResponseInfo& context)
{
    emit quote_signal_status(info, context);
}

void CStatusObj::SendTick(CTickShowInfo*, const VornQtQutoteDataCenterResponseInfo&) {}
void CStatusObj::SendMMP(CMMPShowInfo*, const VornQtQutoteDataCenterResponseInfo&) {}

// Registrations last as long as the object and end when the base destructor calls Forget.
void CStatusObj::CancelRequest() {}

void CStatusObj::ReqIndex()
{
    // A service that hangs must not pile up requests: the next tick asks again once this one
    // has ended, answered or not.
    if (m_pending)
        return;
    CReqIndex& request = m_center->RequestIndex();
    connect(&request, &CHttpRequest::SigReply, this, &CStatusObj::RecvIndex);
    m_pending = &request;
    request.Request();
}

void CStatusObj::RecvIndex()
{
    // The shared pointer keeps the reply alive through the loop. If the reply is already gone, the
    // records keep their earlier values.
    const std::shared_ptr<CRspIndex> reply = m_center->GetIndex().lock();
    if (!reply)
        return;
    // Walks the enumerators as integers from DJI to HSCCI. A value without a key, or an index the
    // reply lacks, is skipped and its record stays as it was. The others are rewritten in place,
    // so pointers emitted earlier show the new data.
    for (int value = Index::DJI; value <= Index::HSCCI; ++value) {
        const auto type = static_cast<Index::IndexType>(value);
        const auto key = IndexKeyMap.find(value);
        CDynaShowInfo* record = key == IndexKeyMap.end() ? nullptr : RecordOf(key->second);
        if (record && reply->HasIndex(type))
            CShowInfoBuilder::GetInstance()->BuildIndexDyna(record, reply->GetIndex(type));
    }
}

void CStatusObj::IndexChange(EStatusIndexType type)
{
    CQuoteDispathCenter* dispatcher = CQuoteDispathCenter::GetInstance();
    if (firstIndexChange) {
        // Cleared before the registrations, so a nested call cannot repeat them. The flag is
        // shared by all status objects, so the registrations belong to the one that gets the first
        // change.
        firstIndexChange = false;
        if (const QList<instrument_key>* mainland = IndexListMap.value(QUOTECENTER::STATUS_INDEX_CN))
            for (const instrument_key& index : *mainland)
                dispatcher->RegisterStatic(index.exchange, index.code, this);
        for (const auto& [market, instrument] : DefaultInstrumentMap)
            dispatcher->RegisterStatic(instrument.exchange, instrument.code, this);
        // The bar shows its first group at once: its world indices are not held back.
    }
    // Other types end here, after any first-time registration, since the polled records cover just
    // US and Hong Kong indices.
    if (type != QUOTECENTER::STATUS_INDEX_US && type != QUOTECENTER::STATUS_INDEX_HK)
        return;
    const QList<instrument_key>* indices = IndexListMap.value(type);
    if (!indices)
        return;
    for (const instrument_key& index : *indices) {
        CDynaShowInfo* record = RecordOf(index);
        if (!record)
            continue;
        // No dispatcher reply stands behind this signal, so the context is made by hand with just
        // the exchange and code that tell views which index it is. The record may still be blank
        // if no poll has been answered.
        VornQtQutoteDataCenterResponseInfo context;
        context.exchange = index.exchange.toStdString();
        context.code = index.code.toStdString();
        emit quote_signal_dyna(record, context);
    }
}
