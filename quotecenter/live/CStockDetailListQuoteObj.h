#pragma once

#include "CListQuoteObj.h"

// Stock-detail list quotes (kind 10): static data, statistics, the three snapshots and the
// trading status. Every reply goes to the view at once, except static data, statistics
// and the real-time snapshot of a Hong Kong stock ("HKSE") for a user without level-two
// rights: of those the first after each Request goes at once, later ones on
// CGlobalVar::Signal_Refresh_Quote. Refreshes keep answering after CancelRequest.
class KESTQUOTECENTER_EXPORT CStockDetailListQuoteObj : public CListQuoteObj
{
    Q_OBJECT
public:
    CStockDetailListQuoteObj();
    ~CStockDetailListQuoteObj() override;

    void SendStatic(CStaticShowInfo* info, const VornQtQutoteDataCenterResponseInfo& context) override;
    void SendStatistics(CStatisticsShowInfo* info, const VornQtQutoteDataCenterResponseInfo& context) override;
    void SendDyna(CDynaShowInfo* info, const VornQtQutoteDataCenterResponseInfo& context) override;
    void SendPreDyna(CDynaShowInfo* info, const VornQtQutoteDataCenterResponseInfo& context) override;
    void SendPostDyna(CDynaShowInfo* info, const VornQtQutoteDataCenterResponseInfo& context) override;
    void SendMMP(CMMPShowInfo* info, const VornQtQutoteDataCenterResponseInfo& context) override;
    void SendStatus(CInstrumentStatusShowInfo* info, const VornQtQutoteDataCenterResponseInfo& context) override;
    void Request(const QString& exchange, const QString& code) override;

    void RefreshQuote();

private:
    template <class Record>
    void Gate(Record* info, const Context& context, CHeldRecord<Record>& held,
              void (CRequestObj::*signal)(Record*, const VornQtQuoteDataCenterCommonInfo&));

    CHeldRecord<CDynaShowInfo> m_dyna;
    CHeldRecord<CStatisticsShowInfo> m_statistics;
    CHeldRecord<CStaticShowInfo> m_static;
};
