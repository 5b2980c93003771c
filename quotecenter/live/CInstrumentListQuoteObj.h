#pragma once

#include "CListQuoteObj.h"

// List quotes (kind 2): every reply goes to the view at once. After statistics it follows
// the snapshot, order book, pre- and post-market snapshots and the trading status, and
// fetches the stock details.
class KESTQUOTECENTER_EXPORT CInstrumentListQuoteObj : public CListQuoteObj
{
    Q_OBJECT
public:
    CInstrumentListQuoteObj();
    ~CInstrumentListQuoteObj() override;

    void SendStatic(CStaticShowInfo* info, const VornQtQutoteDataCenterResponseInfo& context) override;
    void SendStatistics(CStatisticsShowInfo* info, const VornQtQutoteDataCenterResponseInfo& context) override;
    void SendDyna(CDynaShowInfo* info, const VornQtQutoteDataCenterResponseInfo& context) override;
    void SendPreDyna(CDynaShowInfo* info, const VornQtQutoteDataCenterResponseInfo& context) override;
    void SendPostDyna(CDynaShowInfo* info, const VornQtQutoteDataCenterResponseInfo& context) override;
    void SendMMP(CMMPShowInfo* info, const VornQtQutoteDataCenterResponseInfo& context) override;
    void SendStatus(CInstrumentStatusShowInfo* info, const VornQtQutoteDataCenterResponseInfo& context) override;

public slots:
    void SltStokDetail() override;
};
