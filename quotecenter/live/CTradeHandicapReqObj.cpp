/*
 * Follows the instrument selected for trading and loads its quotes in steps, each reply being
 * emitted before the next registration is made. InstrumentChange passes the new key to Follow; the
 * static reply registers the statistics, and the statistics reply registers the snapshot and the
 * order book. CancelRequest gives these up under the exchange and code held in the object.
 */
#include "CTradeHandicapReqObj.h"

#include "CGlobalVar.h"
#include "CQuoteDispathCenter.h"

#include <QtDebug>

CTradeHandicapReqObj::CTradeHandicapReqObj()
{
    // The leading 2 and 1 are the codes that Qt's SIGNAL and SLOT macros put before a signature.
    // The texts are matched at run time, so a mismatch shows only as a failed connect, hence the
    // check.
    if (!connect(CGlobalVar::GetInstance(), "2Signal_Change_Trade_Instrument(instrument_key)", this,
                 "1InstrumentChange(instrument_key)"))
        qWarning("CTradeHandicapReqObj: cannot follow the trade instrument");
}

CTradeHandicapReqObj::~CTradeHandicapReqObj()
{
    // Qualified because a destructor runs this class's version in any case, never an override
    // further down.
    CTradeHandicapReqObj::CancelRequest();
}

void CTradeHandicapReqObj::SendStatic(CStaticShowInfo* info, const Context& context)
{
    emit quote_signal_static(info, context);
    const instrument_key key = KeyOf(context);
    CQuoteDispathCenter::GetInstance()->RegisterStatistics(key.exchange, key.code, this);
}

void CTradeHandicapReqObj::SendStatistics(CStatisticsShowInfo* info, const Context& context)
{
    emit quote_signal_statistics(info, context);
    const instrument_key key = KeyOf(context);
    CQuoteDispathCenter::GetInstance()->RegisterDyna(key.exchange, key.code, this);
    RegisterOrderBook();
}

void CTradeHandicapReqObj::SendDyna(CDynaShowInfo* info, const Context& context)
{
    emit quote_signal_dyna(info, context);
}

void CTradeHandicapReqObj::SendPreDyna(CDynaShowInfo* info, const Context& context)
{
    emit quote_signal_predyna(info, context);
}

void CTradeHandicapReqObj::SendPostDyna(CDynaShowInfo* info, const Context& context)
{
    emit quote_signal_postdyna(info, context);
}

void CTradeHandicapReqObj::SendTick(CTickShowInfo* info, const Context& context)
{
    emit quote_signal_tick(info, context);
}

void CTradeHandicapReqObj::SendMMP(CMMPShowInfo* info, const Context& context)
{
    emit quote_signal_mmp(info, context);
}

void CTradeHandicapReqObj::SendStatus(CInstrumentStatusShowInfo* info, const Context& context)
{
    emit quote_signal_status(info, context);
}

void CTradeHandicapReqObj::SendMMPLevel2(CMMPShowInfo* info, const Context& context)
{
    emit quote_signal_mmp_level2(info, context);
}

void CTradeHandicapReqObj::CancelRequest()
{
    CQuoteDispathCenter* dispatcher = CQuoteDispathCenter::GetInstance();
    // The key comes from the object's fields, so this must run before they take a new instrument.
    dispatcher->UnRegisterStatic(m_strExchange, m_strCode, this);
    dispatcher->UnRegisterStatistics(m_strExchange, m_strCode, this);
    dispatcher->UnRegisterDyna(m_strExchange, m_strCode, this);
    UnRegisterOrderBooks();
}

void CTradeHandicapReqObj::SltStokDetail()
{
    ShowStockDetail();
}

void CTradeHandicapReqObj::InstrumentChange(instrument_key key)
{
    Follow(key);
}
