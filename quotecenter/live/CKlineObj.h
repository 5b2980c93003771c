#pragma once

#include "CRequestObj.h"
#include "CStepManager.h"
#include "QuoteCenterTypes.h"
#include "VexaDataModuleQuoteDefine.h"
#include "kestquotecenter_export.h"

#include <QtGlobal>

#include <functional>

namespace Tavrel::DataModuleQt {
class VornQtDataModuleQuoteResponseKLine;
}

// The K-line chart of the instrument the user selects, in the period of the page step: static
// data, then statistics, then the snapshot, the live K-lines of the period and the history up
// to the current minute. Live and history bars reach the chart only when they belong to the
// object's current instrument and period, so a chart never draws bars of the one it left.
// GUI thread only.
class KESTQUOTECENTER_EXPORT CKlineObj : public CRequestObj
{
    Q_OBJECT
public:
    using PeriodType = Tavrel::DataModule::Quote::VexaDataModuleQuotePeriodType;
    // Seconds since 1970-01-01 UTC.
    using Clock = std::function<qint64()>;

    CKlineObj();
    ~CKlineObj() override;

    // The chart period of a page step: choices 1 to 9 of a K-line page, else 0 (none).
    static PeriodType PeriodOfStep(const PageConf& step);
    // The end of the history asked at `now`: the start of the next minute.
    static quint64 HistoryEnd(qint64 now);
    void SetClock(Clock clock);
    PeriodType GetPeriod() const { return m_period; }

    void SendStatic(CStaticShowInfo* info, const VornQtQutoteDataCenterResponseInfo& context) override;
    void SendStatistics(CStatisticsShowInfo* info, const VornQtQutoteDataCenterResponseInfo& context) override;
    void SendDyna(CDynaShowInfo* info, const VornQtQutoteDataCenterResponseInfo& context) override;
    void SendPreDyna(CDynaShowInfo* info, const VornQtQutoteDataCenterResponseInfo& context) override;
    void SendPostDyna(CDynaShowInfo* info, const VornQtQutoteDataCenterResponseInfo& context) override;
    void SendTick(CTickShowInfo* info, const VornQtQutoteDataCenterResponseInfo& context) override;
    void SendMMP(CMMPShowInfo* info, const VornQtQutoteDataCenterResponseInfo& context) override;
    void SendStatus(CInstrumentStatusShowInfo* info, const VornQtQutoteDataCenterResponseInfo& context) override;
    void SendKline(ContentList contents, const VornQtQutoteDataCenterResponseInfo& context) override;
    void CancelRequest() override;

public slots:
    void StepChange(PageConf step);
    // Spelled unqualified: connected to CGlobalVar's signal by signature text too.
    void ChangeInstrument(instrument_key key);
    void RecvHistoryKline(VornQtQuoteDataCenterDataCacheHisKLineInfo info,
                          Tavrel::DataModuleQt::VornQtDataModuleQuoteResponseKLine* reply);

private:
    // The current instrument and period, when both are known.
    bool Matches(const std::string& exchange, const std::string& code, int period) const;

    PeriodType m_period = Tavrel::DataModule::Quote::PeriodNotGiven;
    Clock m_clock;
};
