/*
 * Declares a list object whose Send methods form a chain: SendStatic signals and registers
 * statistics, SendStatistics signals and registers the snapshot, and SendDyna ends it by
 * signalling alone.
 */
#pragma once

#include "CListQuoteObj.h"

// Rise/fall list (kind 3): static data, statistics and the snapshot, each at once; nothing
// else reaches the view.
class KESTQUOTECENTER_EXPORT CInstrumentRaiseListObj : public CListQuoteObj
{
    Q_OBJECT
public:
    CInstrumentRaiseListObj();
    ~CInstrumentRaiseListObj() override;

    void SendStatic(CStaticShowInfo* info, const VornQtQutoteDataCenterResponseInfo& context) override;
    void SendStatistics(CStatisticsShowInfo* info, const VornQtQutoteDataCenterResponseInfo& context) override;
    void SendDyna(CDynaShowInfo* info, const VornQtQutoteDataCenterResponseInfo& context) override;
    // The bodies from here on are empty, so these replies are dropped even if one arrives.
    void SendPreDyna(CDynaShowInfo* info, const VornQtQutoteDataCenterResponseInfo& context) override;
    void SendPostDyna(CDynaShowInfo* info, const VornQtQutoteDataCenterResponseInfo& context) override;
    void SendMMP(CMMPShowInfo* info, const VornQtQutoteDataCenterResponseInfo& context) override;
    void SendStatus(CInstrumentStatusShowInfo* info, const VornQtQutoteDataCenterResponseInfo& context) override;
};
