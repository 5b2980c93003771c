#pragma once

#include "CFollowQuoteObj.h"
#include "kestquotecenter_export.h"

// The quote panel of the order entry: static data, statistics, the snapshot and the order
// book of the instrument selected for trading (CGlobalVar's trade instrument, not the one
// shown on the quote pages). Every reply is shown at once; no delayed mode, no ticks, and
// no stock-detail request of its own.
class KESTQUOTECENTER_EXPORT CTradeHandicapReqObj : public CFollowQuoteObj
{
    Q_OBJECT
public:
    CTradeHandicapReqObj();
    ~CTradeHandicapReqObj() override;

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

public slots:
    // Acts only when a stock-detail reply of the object's reference-data center is
    // signalled to it.
    void SltStokDetail() override;

private slots:
    // Spelled unqualified: CGlobalVar's signal is connected to it by signature text.
    void InstrumentChange(instrument_key key);
};
