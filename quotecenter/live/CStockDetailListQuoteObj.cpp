/*
 * Passes quote replies on to the list view and decides which may go at once. Request arms the
 * three holders and registers the first stage; the static reply hands over to StaticStage, and the
 * statistics reply registers the snapshots and the status. Gate either emits a reply or leaves it
 * in its holder, from which RefreshQuote emits it later.
 */
#include "CStockDetailListQuoteObj.h"

#include "CGlobalVar.h"
#include "CInstrumentListCenter.h"

CStockDetailListQuoteObj::CStockDetailListQuoteObj()
    : CListQuoteObj({QUOTE_STATIC, QUOTE_STATISTICS, QUOTE_DYNA, QUOTE_PRE_DYNA, QUOTE_POST_DYNA, QUOTE_STATUS})
{
    connect(CGlobalVar::GetInstance(), &CGlobalVar::Signal_Refresh_Quote, this, &CStockDetailListQuoteObj::RefreshQuote);
}

CStockDetailListQuoteObj::~CStockDetailListQuoteObj() = default;

template <class Record>
void CStockDetailListQuoteObj::Gate(Record* info, const Context& context, CHeldRecord<Record>& held,
                                    void (CRequestObj::*signal)(Record*, const VornQtQuoteDataCenterCommonInfo&))
{
    // The prefix is taken off in a copy, so the test and the view get the plain exchange while the
    // callers still register under the exchange as received.
    Context shown = context;
    shown.exchange = WithoutDelayPrefixes(QString::fromStdString(context.exchange)).toStdString();
    if (shown.exchange == "HKSE" && !CInstrumentListCenter::IsUserLevelTwo()) {
        if (held.Take(*info))
            emit(this->*signal)(info, shown);
        return;
    }
    emit(this->*signal)(info, shown);
}

void CStockDetailListQuoteObj::SendStatic(CStaticShowInfo* info, const Context& context)
{
    Gate(info, context, m_static, &CRequestObj::quote_signal_static);
    StaticStage(context);
}

void CStockDetailListQuoteObj::SendStatistics(CStatisticsShowInfo* info, const Context& context)
{
    Gate(info, context, m_statistics, &CRequestObj::quote_signal_statistics);
    Register({QUOTE_DYNA, QUOTE_PRE_DYNA, QUOTE_POST_DYNA, QUOTE_STATUS}, KeyOf(context));
}

void CStockDetailListQuoteObj::SendDyna(CDynaShowInfo* info, const Context& context)
{
    Gate(info, context, m_dyna, &CRequestObj::quote_signal_dyna);
}

void CStockDetailListQuoteObj::SendPreDyna(CDynaShowInfo* info, const Context& context)
{
    // Bypasses Gate, so it goes out at once whatever the user's level.
    emit quote_signal_predyna(info, context);
}

void CStockDetailListQuoteObj::SendPostDyna(CDynaShowInfo* info, const Context& context)
{
    emit quote_signal_postdyna(info, context);
}

void CStockDetailListQuoteObj::SendMMP(CMMPShowInfo* /*info*/, const Context& /*context*/) {}

void CStockDetailListQuoteObj::SendStatus(CInstrumentStatusShowInfo* info, const Context& context)
{
    emit quote_signal_status(info, context);
}

void CStockDetailListQuoteObj::Request(const QString& exchange, const QString& code)
{
    // Armed before registering, so the first reply for the new instrument finds its holder ready.
    m_static.Arm();
    m_statistics.Arm();
    m_dyna.Arm();
    // The base exchange, code and requested flag stay as they were.
    m_servedKey.exchange = exchange;
    m_servedKey.code = code;
    RegisterFirstStage(m_servedKey);
}

void CStockDetailListQuoteObj::RefreshQuote()
{
    // Uses contains because the served exchange may still carry a delay prefix, which Gate takes
    // off before its own equality test. Gate holds nothing back from level-two users, so they need
    // no refresh.
    if (CInstrumentListCenter::IsUserLevelTwo() || !m_servedKey.exchange.contains(QLatin1String("HKSE")))
        return;
    const Context context = ContextOf(m_servedKey);
    emit quote_signal_static(m_static.Held(), context);
    emit quote_signal_statistics(m_statistics.Held(), context);
    emit quote_signal_dyna(m_dyna.Held(), context);
}
