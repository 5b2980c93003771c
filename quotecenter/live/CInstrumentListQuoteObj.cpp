/*
 * Passes each reply straight to the view and drives the registration chain: the static reply sets
 * the served key and registers statistics, and the statistics reply registers the other kinds and
 * asks for stock details.
 */
#include "CInstrumentListQuoteObj.h"

// The list must cover each kind registered below, because CancelRequest unregisters just these.
CInstrumentListQuoteObj::CInstrumentListQuoteObj()
    : CListQuoteObj({QUOTE_STATIC, QUOTE_STATISTICS, QUOTE_DYNA, QUOTE_PRE_DYNA, QUOTE_POST_DYNA, QUOTE_STATUS, QUOTE_MMP})
{
}

CInstrumentListQuoteObj::~CInstrumentListQuoteObj() = default;

void CInstrumentListQuoteObj::SendStatic(CStaticShowInfo* info, const Context& context)
{
    // Signalled before the next stage is registered, since a cached instrument may deliver
    // statistics inside that call.
    emit quote_signal_static(info, context);
    StaticStage(context);
}

void CInstrumentListQuoteObj::SendStatistics(CStatisticsShowInfo* info, const Context& context)
{
    emit quote_signal_statistics(info, context);
    const instrument_key key = KeyOf(context);
    Register({QUOTE_DYNA, QUOTE_MMP, QUOTE_PRE_DYNA, QUOTE_POST_DYNA, QUOTE_STATUS}, key);
    // Repeated statistics replies do not pile up requests: a key still pending is not asked again.
    StartStockDetail(key);
}

void CInstrumentListQuoteObj::SendDyna(CDynaShowInfo* info, const Context& context)
{
    emit quote_signal_dyna(info, context);
}

void CInstrumentListQuoteObj::SendPreDyna(CDynaShowInfo* info, const Context& context)
{
    emit quote_signal_predyna(info, context);
}

void CInstrumentListQuoteObj::SendPostDyna(CDynaShowInfo* info, const Context& context)
{
    emit quote_signal_postdyna(info, context);
}

void CInstrumentListQuoteObj::SendMMP(CMMPShowInfo* info, const Context& context)
{
    emit quote_signal_mmp(info, context);
}

void CInstrumentListQuoteObj::SendStatus(CInstrumentStatusShowInfo* info, const Context& context)
{
    emit quote_signal_status(info, context);
}

void CInstrumentListQuoteObj::SltStokDetail()
{
    ShowStockDetail(m_servedKey.exchange, m_servedKey.code);
}
