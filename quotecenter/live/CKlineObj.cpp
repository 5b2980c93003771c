/*
 * Follows one instrument and one chart period through a chain of dispatcher registrations. A
 * change of instrument or page step cancels the old registrations and registers static data; its
 * reply registers statistics, whose reply registers the snapshot and, if a period is set, the live
 * K-lines, and asks for history. The stored exchange, code and period serve both to unregister and
 * to filter bars, so they must change only after CancelRequest has run.
 */
#include "CKlineObj.h"

#include "CGlobalVar.h"
#include "CQuoteCenterAPI.h"
#include "CQuoteDispathCenter.h"
#include "CStepManager.h"
#include "VornQtQuoteDataCenter.h"

#include <QDateTime>

namespace {

namespace Quote = Tavrel::DataModule::Quote;

constexpr int kKlinePage = 1;
constexpr qint64 kHistoryCount = -500;
constexpr int kHistoryQuoteType = 1;

instrument_key KeyOf(const VornQtQutoteDataCenterResponseInfo& context)
{
    return instrument_key(QString::fromStdString(context.exchange), QString::fromStdString(context.code));
}

} // namespace

CKlineObj::CKlineObj() : m_clock([] { return QDateTime::currentSecsSinceEpoch(); }) {}

CKlineObj::~CKlineObj()
{
    CKlineObj::CancelRequest();
}

CKlineObj::PeriodType CKlineObj::PeriodOfStep(const PageConf& step)
{
    // Indexed by the step's choice less one: choice 1 gives Min1, 6 gives Day, 9 gives Year, and 0
    // or 10 fall out as no period.
    static const PeriodType periods[] = {Quote::Min1,  Quote::Min5, Quote::Min15, Quote::Min30, Quote::Min60,
                                         Quote::Day,   Quote::Week, Quote::Month, Quote::Year};
    if (step.pageType != kKlinePage || step.period < 1 || step.period > int(std::size(periods)))
        return Quote::PeriodNotGiven;
    return periods[step.period - 1];
}

quint64 CKlineObj::HistoryEnd(qint64 now)
{
    // Rounds down to the minute and adds one: 125 gives (2 + 1) * 60 = 180, and 120, exactly on a
    // minute, also gives 180, so the current minute is covered.
    return quint64((now / 60 + 1) * 60);
}

void CKlineObj::SetClock(Clock clock)
{
    // The clock must hold a callable, as SendStatistics calls it without a check and an empty
    // std::function throws.
    m_clock = std::move(clock);
}

void CKlineObj::ChangeInstrument(instrument_key key)
{
    // An empty code would strand the registrations of the instrument shown.
    if (key.code.isEmpty())
        return;
    // Must run while the members still name the old instrument and period.
    if (!m_strCode.isEmpty())
        CancelRequest();
    m_strExchange = key.exchange;
    m_strCode = key.code;
    m_strName = key.name;
    const PageConf& step = CStepManager::GetInstance()->GetCurStep();
    // The instrument is kept even off a K-line page, so a later StepChange can start its chart.
    if (step.pageType != kKlinePage)
        return;
    m_period = PeriodOfStep(step);
    if (m_period != Quote::PeriodNotGiven)
        CQuoteDispathCenter::GetInstance()->RegisterStatic(m_strExchange, m_strCode, this);
}

void CKlineObj::StepChange(PageConf step)
{
    if (m_strCode.isEmpty())
        return;
    // Runs before m_period changes, because UnRegisterKline needs the period that was registered.
    CancelRequest();
    m_period = PeriodOfStep(step);
    if (m_period != Quote::PeriodNotGiven)
        CQuoteDispathCenter::GetInstance()->RegisterStatic(m_strExchange, m_strCode, this);
}

void CKlineObj::SendStatic(CStaticShowInfo* info, const VornQtQutoteDataCenterResponseInfo& context)
{
    emit quote_signal_static(info, context);
    const instrument_key key = KeyOf(context);
    CQuoteDispathCenter::GetInstance()->RegisterStatistics(key.exchange, key.code, this);
}

void CKlineObj::SendStatistics(CStatisticsShowInfo* info, const VornQtQutoteDataCenterResponseInfo& context)
{
    emit quote_signal_statistics(info, context);
    const instrument_key key = KeyOf(context);
    CQuoteDispathCenter* dispatcher = CQuoteDispathCenter::GetInstance();
    dispatcher->RegisterDyna(key.exchange, key.code, this);
    // Without a period there is no chart to feed.
    if (m_period == Quote::PeriodNotGiven)
        return;
    // The dispatcher subscribes once per instrument and period, however often this runs.
    dispatcher->RegisterKline(key.exchange, key.code, m_period, this);
    // Asked on each statistics reply while a period is set; without a data centre only the live
    // bars are followed.
    if (VornQtQuoteDataCenter* center = GetQuoteAPI()->GetQuoteDataCenter())
        center->GetHistoryKLine(context.exchange, context.code, m_period, 0, HistoryEnd(m_clock()), kHistoryCount,
                                VornQtQuoteType(kHistoryQuoteType), "KLINE");
}

void CKlineObj::SendDyna(CDynaShowInfo* info, const VornQtQutoteDataCenterResponseInfo& context)
{
    emit quote_signal_dyna(info, context);
}

void CKlineObj::SendPreDyna(CDynaShowInfo*, const VornQtQutoteDataCenterResponseInfo&) {}
void CKlineObj::SendPostDyna(CDynaShowInfo*, const VornQtQutoteDataCenterResponseInfo&) {}
void CKlineObj::SendTick(CTickShowInfo*, const VornQtQutoteDataCenterResponseInfo&) {}
void CKlineObj::SendMMP(CMMPShowInfo*, const VornQtQutoteDataCenterResponseInfo&) {}
void CKlineObj::SendStatus(CInstrumentStatusShowInfo*, const VornQtQutoteDataCenterResponseInfo&) {}

bool CKlineObj::Matches(const std::string& exchange, const std::string& code, int period) const
{
    return m_period != Quote::PeriodNotGiven && period == int(m_period) && exchange == m_strExchange.toStdString()
        && code == m_strCode.toStdString();
}

void CKlineObj::SendKline(ContentList contents, const VornQtQutoteDataCenterResponseInfo& context)
{
    // The dispatcher hands every K-line reply to its one receiver; after a change, replies of
    // the subscription just dropped may still be on their way.
    if (!Matches(context.exchange, context.code, context.period))
        return;
    // The signal passes the address of a local, valid only until this method returns, so a
    // receiver must copy what it keeps.
    emit quote_signal_kline(&contents, context);
}

void CKlineObj::RecvHistoryKline(VornQtQuoteDataCenterDataCacheHisKLineInfo info,
                                 Tavrel::DataModuleQt::VornQtDataModuleQuoteResponseKLine* reply)
{
    // A null reply is ignored, and history for an instrument or period left meanwhile is dropped.
    if (!reply || !Matches(info.market, info.instrument, int(info.period)))
        return;
    ContentList contents = reply->GetResponseContentList();
    emit quote_signal_history_kline(&contents, info);
}

void CKlineObj::CancelRequest()
{
    // Leaves instrument and period stored, which lets StepChange register the same instrument
    // again.
    CQuoteDispathCenter* dispatcher = CQuoteDispathCenter::GetInstance();
    dispatcher->UnRegisterStatic(m_strExchange, m_strCode, this);
    dispatcher->UnRegisterStatistics(m_strExchange, m_strCode, this);
    dispatcher->UnRegisterDyna(m_strExchange, m_strCode, this);
    if (m_period != Quote::PeriodNotGiven)
        dispatcher->UnRegisterKline(m_strExchange, m_strCode, m_period, this);
}
