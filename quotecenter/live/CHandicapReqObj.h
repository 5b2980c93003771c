#pragma once

#include "CFollowQuoteObj.h"
#include "CListQuoteObj.h"
#include "kestquotecenter_export.h"

// The single-stock handicap panel: static data, statistics, the three snapshots, ticks, the
// order book, the trading status and the stock details of the instrument the user selects.
// Registration goes in stages: static data, then statistics from the static sender, then
// everything else from the statistics sender, which also empties the cached ticks and asks
// for the stock details on every statistics reply.
//
// A user without level-two quotes sees a Hong Kong main-board instrument delayed: the
// first reply of each kind after an instrument change is shown, later ones are only held
// and shown on CGlobalVar::Signal_Refresh_Quote.
class KESTQUOTECENTER_EXPORT CHandicapReqObj : public CFollowQuoteObj
{
    Q_OBJECT
public:
    CHandicapReqObj();
    ~CHandicapReqObj() override;

    void SendStatic(CStaticShowInfo* info, const VornQtQutoteDataCenterResponseInfo& context) override;
    void SendStatistics(CStatisticsShowInfo* info, const VornQtQutoteDataCenterResponseInfo& context) override;
    void SendDyna(CDynaShowInfo* info, const VornQtQutoteDataCenterResponseInfo& context) override;
    void SendPreDyna(CDynaShowInfo* info, const VornQtQutoteDataCenterResponseInfo& context) override;
    void SendPostDyna(CDynaShowInfo* info, const VornQtQutoteDataCenterResponseInfo& context) override;
    void SendTick(CTickShowInfo* info, const VornQtQutoteDataCenterResponseInfo& context) override;
    void SendMMP(CMMPShowInfo* info, const VornQtQutoteDataCenterResponseInfo& context) override;
    void SendStatus(CInstrumentStatusShowInfo* info, const VornQtQutoteDataCenterResponseInfo& context) override;
    void SendMMPLevel2(CMMPShowInfo* info, const VornQtQutoteDataCenterResponseInfo& context) override;
    void CancelRequest() override;
    // Through the dispatcher: the rows come as Quote_signal_UnsubTick.
    VornQtQuoteDataCenterCommonInfo ReqUnsubTick(long long startId, long long endId, int count) override;

public slots:
    void SltStokDetail() override;
    // Spelled unqualified: CGlobalVar's signal is connected to it by signature text.
    void InstrumentChange(instrument_key key);
    // Shows the held records in delayed mode; otherwise nothing.
    void RefreshQuote();

private:
    template <class Record>
    void Deliver(Record* info, const Context& context, CHeldRecord<Record>& held,
                 void (CRequestObj::*signal)(Record*, const VornQtQuoteDataCenterCommonInfo&));
    void ArmAll();

    CHeldRecord<CStaticShowInfo> m_static;
    CHeldRecord<CStatisticsShowInfo> m_statistics;
    CHeldRecord<CDynaShowInfo> m_dyna;
    CHeldRecord<CTickShowInfo> m_tick;
    CHeldRecord<CMMPShowInfo> m_mmp;
    CHeldRecord<CInstrumentStatusShowInfo> m_status;
};
