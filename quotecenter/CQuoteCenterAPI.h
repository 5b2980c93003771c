#pragma once

#include "kestquotecenter_export.h"

#include <QString>

class CQuoteCenterAPI;
class CRequestObj;
class VornQtQuoteDataCenter;

// The process-wide entry object, created on the first call.
KESTQUOTECENTER_EXPORT CQuoteCenterAPI* GetQuoteAPI();

// The quote library's entry object, one per process (GetQuoteAPI). Init creates the quote
// data center and the shared request objects; they live until the process ends, and the
// entry object never deletes them. Before Init every accessor returns null.
//
// Callers reach the operations through the virtual table in this order: Init, Reserved,
// GetQuoteDataCenter, GetStatusObj, GetHandicapObj, GetKlineObj, GetTradeHandicapObj.
class KESTQUOTECENTER_EXPORT CQuoteCenterAPI
{
public:
    // Connects to the quote server of address section "quotecenter" ("sockethost",
    // "socketport"), with the history hosts and the HTTP time-out of deploycfg.json.
    // Runs once; later calls do nothing. Call it on the application's thread: from any
    // other thread it logs and does nothing, so that a later call there still works.
    virtual void Init();
    // Does nothing.
    virtual void Reserved();
    // Not owned by the caller.
    virtual VornQtQuoteDataCenter* GetQuoteDataCenter();
    // The shared request objects: status bar (kind 1), handicap (0), K-line (8) and trade
    // handicap (9).
    virtual CRequestObj* GetStatusObj();
    virtual CRequestObj* GetHandicapObj();
    virtual CRequestObj* GetKlineObj();
    virtual CRequestObj* GetTradeHandicapObj();
    virtual ~CQuoteCenterAPI();

    // The folder of the history cache "VornMarket.vorn" from Init on; empty (the default)
    // is the user's cache folder of the application.
    void SetHistoryCacheDirectory(const QString& directory);

    CQuoteCenterAPI(const CQuoteCenterAPI&) = delete;
    CQuoteCenterAPI& operator=(const CQuoteCenterAPI&) = delete;

private:
    friend CQuoteCenterAPI* GetQuoteAPI();
    CQuoteCenterAPI();

    QString m_historyCacheDirectory;
    VornQtQuoteDataCenter* m_dataCenter = nullptr;
    CRequestObj* m_statusObj = nullptr;
    CRequestObj* m_handicapObj = nullptr;
    CRequestObj* m_klineObj = nullptr;
    CRequestObj* m_tradeHandicapObj = nullptr;
};
