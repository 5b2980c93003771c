/*
 * Feeds a quote view with the records of the selected instrument, registering them in stages. A
 * selection change registers static data, its arrival registers statistics, and their arrival
 * registers prices, ticks, order book and status and asks for stock detail. For a user without
 * level-two rights, HKSE records pass through holders that decide whether they are shown at once,
 * and RefreshQuote sends out what the holders have. The holders must be armed before a new
 * instrument is followed.
 */
#include "CHandicapReqObj.h"

#include "CGlobalVar.h"
#include "CInstrumentListCenter.h"
#include "CQuoteDispathCenter.h"

#include <QtDebug>

CHandicapReqObj::CHandicapReqObj()
{
    CGlobalVar* global = CGlobalVar::GetInstance();
    // The leading "2" and "1" are the marks Qt's SIGNAL and SLOT macros add. The rest must match
    // the declared names letter for letter, including the spelling of the signal.
    if (!connect(global, "2Singnal_ChangeInstrument(instrument_key)", this, "1InstrumentChange(instrument_key)"))
        qWarning("CHandicapReqObj: cannot follow the selected instrument");
    connect(global, &CGlobalVar::Signal_Refresh_Quote, this, &CHandicapReqObj::RefreshQuote);
}

CHandicapReqObj::~CHandicapReqObj()
{
    // Unregisters while the object is still whole, so the dispatcher keeps no pointer to it. The
    // qualified name states that this class's version runs, as virtual calls in a destructor go no
    // further down.
    CHandicapReqObj::CancelRequest();
}

// The gate for six kinds of record. For a level-one user on HKSE the record goes to its holder,
// and the signal is sent only if Take returns true; otherwise it is passed straight on. The rights
// are asked for at each record, so a change takes effect with the next one.
template <class Record>
void CHandicapReqObj::Deliver(Record* info, const Context& context, CHeldRecord<Record>& held,
                              void (CRequestObj::*signal)(Record*, const VornQtQuoteDataCenterCommonInfo&))
{
    if (!CInstrumentListCenter::IsUserLevelTwo() && context.exchange == "HKSE") {
        if (held.Take(*info))
            emit(this->*signal)(info, context);
        return;
    }
    emit(this->*signal)(info, context);
}

void CHandicapReqObj::ArmAll()
{
    // These six holders are the ones RefreshQuote reads; pre-market, post-market and level-2
    // records have none.
    m_static.Arm();
    m_statistics.Arm();
    m_dyna.Arm();
    m_tick.Arm();
    m_mmp.Arm();
    m_status.Arm();
}

void CHandicapReqObj::SendStatic(CStaticShowInfo* info, const Context& context)
{
    // Shown before statistics are registered, since a registration can serve a held record at once
    // and statistics would then overtake the static data.
    Deliver(info, context, m_static, &CRequestObj::quote_signal_static);
    const instrument_key key = KeyOf(context);
    CQuoteDispathCenter::GetInstance()->RegisterStatistics(key.exchange, key.code, this);
}

void CHandicapReqObj::SendStatistics(CStatisticsShowInfo* info, const Context& context)
{
    Deliver(info, context, m_statistics, &CRequestObj::quote_signal_statistics);
    CQuoteDispathCenter* dispatcher = CQuoteDispathCenter::GetInstance();
    const instrument_key key = KeyOf(context);
    // A new trading day starts with new statistics: the ticks shown so far are stale, and an
    // existing tick registration serves the emptied record below.
    dispatcher->ClearTickCache(key);
    dispatcher->RegisterDyna(key.exchange, key.code, this);
    dispatcher->RegisterTick(key.exchange, key.code, this);
    // Uses the object's stored instrument, while the calls around it use the key of the reply; the
    // two agree as long as the reply belongs to the followed instrument.
    RegisterOrderBook();
    dispatcher->RegisterStatus(key.exchange, key.code, this);
    dispatcher->RegisterDynaPre(key.exchange, key.code, this);
    dispatcher->RegisterDynaPost(key.exchange, key.code, this);
    RequestStockDetail(key);
}

void CHandicapReqObj::SendDyna(CDynaShowInfo* info, const Context& context)
{
    Deliver(info, context, m_dyna, &CRequestObj::quote_signal_dyna);
}

void CHandicapReqObj::SendPreDyna(CDynaShowInfo* info, const Context& context)
{
    emit quote_signal_predyna(info, context);
}

void CHandicapReqObj::SendPostDyna(CDynaShowInfo* info, const Context& context)
{
    emit quote_signal_postdyna(info, context);
}

void CHandicapReqObj::SendTick(CTickShowInfo* info, const Context& context)
{
    Deliver(info, context, m_tick, &CRequestObj::quote_signal_tick);
}

void CHandicapReqObj::SendMMP(CMMPShowInfo* info, const Context& context)
{
    Deliver(info, context, m_mmp, &CRequestObj::quote_signal_mmp);
}

void CHandicapReqObj::SendStatus(CInstrumentStatusShowInfo* info, const Context& context)
{
    Deliver(info, context, m_status, &CRequestObj::quote_signal_status);
}

void CHandicapReqObj::SendMMPLevel2(CMMPShowInfo* info, const Context& context)
{
    // Needs no gate, because RegisterOrderBook asks for this book only when the user has level-two
    // rights.
    emit quote_signal_mmp_level2(info, context);
}

void CHandicapReqObj::CancelRequest()
{
    // Undoes every kind that Follow, SendStatic and SendStatistics register, whichever stage was
    // reached. Follow also calls this before the first instrument, when both texts are still
    // empty. A stock-detail request under way is not stopped; ShowStockDetail ignores its answer
    // once another instrument is followed.
    CQuoteDispathCenter* dispatcher = CQuoteDispathCenter::GetInstance();
    dispatcher->UnRegisterStatic(m_strExchange, m_strCode, this);
    dispatcher->UnRegisterStatistics(m_strExchange, m_strCode, this);
    dispatcher->UnRegisterDyna(m_strExchange, m_strCode, this);
    dispatcher->UnRegisterDynaPre(m_strExchange, m_strCode, this);
    dispatcher->UnRegisterDynaPost(m_strExchange, m_strCode, this);
    dispatcher->UnRegisterTick(m_strExchange, m_strCode, this);
    dispatcher->UnRegisterStatus(m_strExchange, m_strCode, this);
    UnRegisterOrderBooks();
}

VornQtQuoteDataCenterCommonInfo CHandicapReqObj::ReqUnsubTick(long long startId, long long endId, int count)
{
    return CQuoteDispathCenter::GetInstance()->ReqUnsubTick(m_strExchange, m_strCode, startId, endId, count, this);
}

void CHandicapReqObj::SltStokDetail()
{
    ShowStockDetail();
}

void CHandicapReqObj::InstrumentChange(instrument_key key)
{
    // Follow makes the same test, but by then the holders would have been armed again for an
    // instrument that stays on show.
    if (key.code.isEmpty())
        return;
    // Armed before Follow, which can bring in the first record of the new instrument during the
    // call.
    ArmAll();
    Follow(key);
}

void CHandicapReqObj::RefreshQuote()
{
    // Level-two users and other exchanges received their records directly from Deliver, so there
    // is nothing to send on.
    if (CInstrumentListCenter::IsUserLevelTwo() || !m_strExchange.contains(QLatin1String("HKSE")))
        return;
    const Context context = ContextOf(m_strExchange, m_strCode);
    emit quote_signal_static(m_static.Held(), context);
    emit quote_signal_statistics(m_statistics.Held(), context);
    emit quote_signal_dyna(m_dyna.Held(), context);
    emit quote_signal_mmp(m_mmp.Held(), context);
    emit quote_signal_tick(m_tick.Held(), context);
    emit quote_signal_status(m_status.Held(), context);
}
