#pragma once

#include "CQuoteDispathCenter.h"
#include "CRequestObj.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <utility>

namespace QuoteCenterTest {

// A request object that writes every sender call into a shared log as
// "<name> <kind> <message id>" (message id 1: a record served from the cache), emits the
// plain signal of the kind, then runs the test's hook for the call. CancelRequest leaves
// every kind of its instrument. Its destructor cancels nothing: what it still holds is
// left to the base.
class RecordingRequestObj : public CRequestObj
{
public:
    using Context = VornQtQutoteDataCenterResponseInfo;

    RecordingRequestObj(QString name, QStringList* log) : name(std::move(name)), m_log(log) {}

    // Takes the instrument without registering anything.
    void Serve(const QString& exchange, const QString& code)
    {
        m_strExchange = exchange;
        m_strCode = code;
    }
    bool requested() const { return m_bRequested; }

    void SendStatic(CStaticShowInfo* info, const Context& c) override
    {
        emit quote_signal_static(info, c);
        Log("static", c);
    }
    void SendStatistics(CStatisticsShowInfo* info, const Context& c) override
    {
        emit quote_signal_statistics(info, c);
        Log("statistics", c);
    }
    void SendDyna(CDynaShowInfo* info, const Context& c) override
    {
        emit quote_signal_dyna(info, c);
        Log("dyna", c);
    }
    void SendPreDyna(CDynaShowInfo* info, const Context& c) override
    {
        emit quote_signal_predyna(info, c);
        Log("pre", c);
    }
    void SendPostDyna(CDynaShowInfo* info, const Context& c) override
    {
        emit quote_signal_postdyna(info, c);
        Log("post", c);
    }
    void SendTick(CTickShowInfo* info, const Context& c) override
    {
        emit quote_signal_tick(info, c);
        Log("tick", c);
    }
    void SendMMP(CMMPShowInfo* info, const Context& c) override
    {
        emit quote_signal_mmp(info, c);
        Log("mmp", c);
    }
    void SendStatus(CInstrumentStatusShowInfo* info, const Context& c) override
    {
        emit quote_signal_status(info, c);
        Log("status", c);
    }
    void SendMMPLevel2(CMMPShowInfo* info, const Context& c) override
    {
        emit quote_signal_mmp_level2(info, c);
        Log("level2", c);
    }
    void SendKline(ContentList contents, const Context& c) override
    {
        m_log->append(QStringLiteral("%1 kline %2 rows").arg(name).arg(contents.size()));
        if (hook)
            hook(QStringLiteral("kline"), c);
    }
    void CancelRequest() override
    {
        CQuoteDispathCenter* d = CQuoteDispathCenter::GetInstance();
        d->UnRegisterStatic(m_strExchange, m_strCode, this);
        d->UnRegisterStatistics(m_strExchange, m_strCode, this);
        d->UnRegisterDyna(m_strExchange, m_strCode, this);
        d->UnRegisterDynaPre(m_strExchange, m_strCode, this);
        d->UnRegisterDynaPost(m_strExchange, m_strCode, this);
        d->UnRegisterTick(m_strExchange, m_strCode, this);
        d->UnRegisterMMP(m_strExchange, m_strCode, this);
        d->UnRegisterMMPLevel2(m_strExchange, m_strCode, this);
        d->UnRegisterStatus(m_strExchange, m_strCode, this);
        m_bRequested = false;
    }

    QString name;
    // Runs after a call is logged, with the kind's word of the log and the context.
    std::function<void(const QString& kind, const Context& c)> hook;

private:
    void Log(const char* kind, const Context& c)
    {
        m_log->append(QStringLiteral("%1 %2 %3").arg(name, QLatin1String(kind)).arg(c.msgID));
        if (hook)
            hook(QLatin1String(kind), c);
    }

    QStringList* m_log;
};

} // namespace QuoteCenterTest
