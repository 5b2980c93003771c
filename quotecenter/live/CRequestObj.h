#pragma once

#include "CInstrumentInfo.h"
#include "QuoteCenterTypes.h"
#include "QuoteShowInfo.h"
#include "VornQtQuoteDataCenterCommonInfo.h"
#include "VornQtQuoteDataCenterHistoryInfo.h"
#include "kestquotecenter_export.h"

#include <QObject>
#include <QString>

#include <list>
#include <map>
#include <memory>
#include <optional>

class CHttpQuoteDataCenter;
class InstrumentQuoteRequest;

namespace Tavrel::DataModuleQt {
class VornQtDataModuleResponseQuoteContentBase;
}
// Spelled unqualified in the K-line signals, as the views' connections name it.
using Tavrel::DataModuleQt::VornQtDataModuleResponseQuoteContentBase;

// A view's handle on the live quotes of one instrument. The view connects the quote signals
// it wants and calls Request; the object registers itself at CQuoteDispathCenter, which
// calls its senders whenever a reply for the instrument arrives or is served from the
// cache, and each sender decides what to emit. Concrete kinds come from CQuoteFactory.
//
// The dispatcher and the GUI call the operations below through the virtual table, in the
// order declared; subclasses override them, never reorder them. Records passed to the
// senders and signals belong to the per-instrument cache unless a kind says otherwise.
// GUI thread only.
class KESTQUOTECENTER_EXPORT CRequestObj : public QObject
{
    Q_OBJECT
public:
    using ContentList = std::list<VornQtDataModuleResponseQuoteContentBase*>;

    // When the object's reference-data center is made, and with it the back-end addresses
    // it reads: at once, or at the first GetHttpRequest (a list makes thousands of row
    // objects, and most never ask the back end anything).
    enum class RefData { Now, OnFirstUse };
    explicit CRequestObj(RefData refData = RefData::Now);
    // Leaves the dispatcher: a registration the object still holds is dropped (and its
    // subscription with it when nobody else holds the key), so no delivery reaches a
    // destroyed object.
    ~CRequestObj() override;

    virtual void SendStatic(CStaticShowInfo* info, const VornQtQutoteDataCenterResponseInfo& context) = 0;
    virtual void SendStatistics(CStatisticsShowInfo* info, const VornQtQutoteDataCenterResponseInfo& context) = 0;
    virtual void SendDyna(CDynaShowInfo* info, const VornQtQutoteDataCenterResponseInfo& context) = 0;
    virtual void SendPreDyna(CDynaShowInfo* info, const VornQtQutoteDataCenterResponseInfo& context) = 0;
    virtual void SendPostDyna(CDynaShowInfo* info, const VornQtQutoteDataCenterResponseInfo& context) = 0;
    virtual void SendTick(CTickShowInfo* info, const VornQtQutoteDataCenterResponseInfo& context) = 0;
    virtual void SendMMP(CMMPShowInfo* info, const VornQtQutoteDataCenterResponseInfo& context) = 0;
    virtual void SendStatus(CInstrumentStatusShowInfo* info, const VornQtQutoteDataCenterResponseInfo& context) = 0;
    // Does nothing.
    virtual void SendMMPLevel2(CMMPShowInfo* info, const VornQtQutoteDataCenterResponseInfo& context);
    // Does nothing. The contents belong to the reply; the list is the object's own copy.
    virtual void SendKline(ContentList contents, const VornQtQutoteDataCenterResponseInfo& context);
    // Keeps exchange and code and registers static data at the dispatcher; further kinds
    // are registered from the senders. Does not cancel earlier registrations.
    virtual void Request(const QString& exchange, const QString& code);
    // Unregisters every kind the object registered.
    virtual void CancelRequest() = 0;
    // A one-shot tick request for the object's instrument. Here: sends nothing and returns
    // a default context.
    virtual VornQtQuoteDataCenterCommonInfo ReqUnsubTick(long long startId, long long endId, int count);

public slots:
    // The stock-detail reply. Does nothing here.
    virtual void SltStokDetail();

public:
    // The object's own reference-data center.
    CHttpQuoteDataCenter* GetHttpRequest() const;

    CRequestObj(const CRequestObj&) = delete;
    CRequestObj& operator=(const CRequestObj&) = delete;

signals:
    // Views connect several of these by signature text: names, the capital Q and the
    // argument spellings are fixed.
    void quote_signal_static(CStaticShowInfo* info, const VornQtQuoteDataCenterCommonInfo& common);
    void quote_signal_statistics(CStatisticsShowInfo* info, const VornQtQuoteDataCenterCommonInfo& common);
    void quote_signal_dyna(CDynaShowInfo* info, const VornQtQuoteDataCenterCommonInfo& common);
    void quote_signal_tick(CTickShowInfo* info, const VornQtQuoteDataCenterCommonInfo& common);
    // Rows of a one-shot tick request; the record lives only while the signal is delivered.
    void Quote_signal_UnsubTick(CTickShowInfo* info, const VornQtQuoteDataCenterCommonInfo& common);
    void quote_signal_mmp(CMMPShowInfo* info, const VornQtQuoteDataCenterCommonInfo& common);
    void quote_signal_mmp_level2(CMMPShowInfo* info, const VornQtQuoteDataCenterCommonInfo& common);
    void quote_signal_status(CInstrumentStatusShowInfo* info, const VornQtQuoteDataCenterCommonInfo& common);
    void quote_signal_instrumentlist(std::map<instrument_key, CInstrumentInfo*>* instruments, const VornQtQuoteDataCenterCommonInfo& common);
    void quote_signal_predyna(CDynaShowInfo* info, const VornQtQuoteDataCenterCommonInfo& common);
    void quote_signal_postdyna(CDynaShowInfo* info, const VornQtQuoteDataCenterCommonInfo& common);
    void quote_signal_kline(std::list<VornQtDataModuleResponseQuoteContentBase*>* contents, const VornQtQuoteDataCenterCommonInfo& common);
    void quote_signal_history_kline(std::list<VornQtDataModuleResponseQuoteContentBase*>* contents, const VornQtQuoteDataCenterDataCacheHisKLineInfo& info);
    void quote_signal_stock_detail(CStockShowInfo* info, const VornQtQuoteDataCenterCommonInfo& common);

protected:
    // Whether SltStokDetail is handling an answer the back end accepted for this
    // instrument (exchange without "DELAY_", code). A failed answer, or one for an
    // instrument asked for earlier, is not to be shown or stored.
    bool IsStockDetailAnswerFor(const QString& exchange, const QString& code) const;

    // For kinds that subscribe at the quote data center themselves.
    std::unique_ptr<InstrumentQuoteRequest> m_pQuoteRequest;
    mutable std::unique_ptr<CHttpQuoteDataCenter> m_pHttpRequest;
    QString m_strExchange;
    QString m_strCode;
    // The third text of instrument_key; empty unless a kind copies a whole key in.
    QString m_strName;
    // Set by Request; kinds clear it when they cancel and test it before re-emitting.
    bool m_bRequested = false;

private:
    friend class CRequestTask;
    // The instrument of the accepted stock-detail answer being handled, set by its task
    // around the SltStokDetail call.
    std::optional<instrument_key> m_acceptedStockDetail;
};
