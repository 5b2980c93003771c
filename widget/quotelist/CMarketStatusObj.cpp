/*
 * Follows one instrument in two stages: Request registers the first stage, the static reply then
 * registers QUOTE_STATUS under the key of its own context, and each status reply goes out through
 * quote_signal_status. The remaining Send methods drop their data.
 */
#include "CMarketStatusObj.h"

CMarketStatusObj::CMarketStatusObj()
    : CListQuoteObj({QUOTE_STATIC, QUOTE_STATUS})
{
}

CMarketStatusObj::~CMarketStatusObj() = default;

void CMarketStatusObj::Request(const QString& exchange, const QString& code)
{
    // Runs first, while m_servedKey still names the instrument of the earlier request.
    CancelRequest();
    m_servedKey = instrument_key(exchange, code);
    RegisterFirstStage(m_servedKey);
}

void CMarketStatusObj::SendStatic(CStaticShowInfo* /*info*/, const Context& context)
{
    m_servedKey = KeyOf(context);
    Register({QUOTE_STATUS}, m_servedKey);
}

void CMarketStatusObj::SendStatistics(CStatisticsShowInfo* /*info*/, const Context& /*context*/) {}
void CMarketStatusObj::SendDyna(CDynaShowInfo* /*info*/, const Context& /*context*/) {}
void CMarketStatusObj::SendPreDyna(CDynaShowInfo* /*info*/, const Context& /*context*/) {}
void CMarketStatusObj::SendPostDyna(CDynaShowInfo* /*info*/, const Context& /*context*/) {}
void CMarketStatusObj::SendMMP(CMMPShowInfo* /*info*/, const Context& /*context*/) {}

void CMarketStatusObj::SendStatus(CInstrumentStatusShowInfo* info, const Context& context)
{
    emit quote_signal_status(info, context);
}
