#pragma once

#include "CRequestObj.h"
#include "QuoteCenterTypes.h"
#include "kestquotecenter_export.h"

#include <QPointer>

#include <map>
#include <memory>

class CHttpIndexDataCenter;
class CReqIndex;
class QTimer;

// World index (Index::IndexType) to its instrument: the US and Hong Kong indices.
extern KESTQUOTECENTER_EXPORT const std::map<int, instrument_key> IndexKeyMap;
// The snapshot record of each world index, filled from the world-index service; the records
// live as long as the process.
extern KESTQUOTECENTER_EXPORT const std::map<instrument_key, CDynaShowInfo*> IndexDynaMap;

// The status bar's indices. The mainland indices and the default instruments are live quotes,
// registered at the first index change of the process; the US and Hong Kong indices come from
// the world-index service, polled while the object lives, and are emitted as quote_signal_dyna
// whenever the bar moves to their market. Everything runs on the GUI thread, so the records
// take no lock.
class KESTQUOTECENTER_EXPORT CStatusObj : public CRequestObj
{
    Q_OBJECT
public:
    static constexpr int kRefreshIntervalMs = 3000;

    explicit CStatusObj(int refreshIntervalMs = kRefreshIntervalMs);
    ~CStatusObj() override;

    void SendStatic(CStaticShowInfo* info, const VornQtQutoteDataCenterResponseInfo& context) override;
    void SendStatistics(CStatisticsShowInfo* info, const VornQtQutoteDataCenterResponseInfo& context) override;
    void SendDyna(CDynaShowInfo* info, const VornQtQutoteDataCenterResponseInfo& context) override;
    void SendPreDyna(CDynaShowInfo* info, const VornQtQutoteDataCenterResponseInfo& context) override;
    void SendPostDyna(CDynaShowInfo* info, const VornQtQutoteDataCenterResponseInfo& context) override;
    void SendTick(CTickShowInfo* info, const VornQtQutoteDataCenterResponseInfo& context) override;
    void SendMMP(CMMPShowInfo* info, const VornQtQutoteDataCenterResponseInfo& context) override;
    void SendStatus(CInstrumentStatusShowInfo* info, const VornQtQutoteDataCenterResponseInfo& context) override;
    // The live registrations stay for the life of the process.
    void CancelRequest() override;

private slots:
    // Spelled unqualified: CGlobalVar's signal is connected to it by signature text.
    void IndexChange(EStatusIndexType type);
    void RecvIndex();
    // Sends one world-index request, unless the last one is still under way.
    void ReqIndex();

private:
    std::unique_ptr<CHttpIndexDataCenter> m_center;
    QTimer* m_timer = nullptr;
    QPointer<CReqIndex> m_pending;
};
