/*
 * Feeds the view with three reply kinds through a short chain: static registers statistics,
 * statistics registers the snapshot, and the remaining kinds are dropped.
 */
#include "CInstrumentRaiseListObj.h"

// Matches the kinds registered by the chain, so cancelling leaves none of them behind.
CInstrumentRaiseListObj::CInstrumentRaiseListObj() : CListQuoteObj({QUOTE_STATIC, QUOTE_STATISTICS, QUOTE_DYNA}) {}

CInstrumentRaiseListObj::~CInstrumentRaiseListObj() = default;

void CInstrumentRaiseListObj::SendStatic(CStaticShowInfo* info, const Context& context)
{
    emit quote_signal_static(info, context);
    StaticStage(context);
}

void CInstrumentRaiseListObj::SendStatistics(CStatisticsShowInfo* info, const Context& context)
{
    emit quote_signal_statistics(info, context);
    // The key comes from the reply itself, so the snapshot follows the instrument that answered.
    Register({QUOTE_DYNA}, KeyOf(context));
}

void CInstrumentRaiseListObj::SendDyna(CDynaShowInfo* info, const Context& context)
{
    emit quote_signal_dyna(info, context);
}

void CInstrumentRaiseListObj::SendPreDyna(CDynaShowInfo* /*info*/, const Context& /*context*/) {}

void CInstrumentRaiseListObj::SendPostDyna(CDynaShowInfo* /*info*/, const Context& /*context*/) {}

void CInstrumentRaiseListObj::SendMMP(CMMPShowInfo* /*info*/, const Context& /*context*/) {}

void CInstrumentRaiseListObj::SendStatus(CInstrumentStatusShowInfo* /*info*/, const Context& /*context*/) {}
