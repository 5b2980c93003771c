#pragma once

#include "CQuoteRowRequests.h"
#include "QuoteCenterTypes.h"
#include "QuoteShowInfo.h"
#include "VornQtQuoteDataCenterCommonInfo.h"
#include "kestwidget_export.h"

#include <QObject>

#include <vector>

// Feeds the related-futures list: on every change of the shown instrument it empties the
// list and, for an instrument of "HKEX", "COMEX" or "FHSI", asks the quote reference
// service for the related contracts ("FU", the instrument's code). Each contract of the
// answer becomes a row with a request object (rise/fall list quotes), subscribed while the
// list is shown; every quote goes out as one signal per column. An answer for an
// instrument no longer shown, or to an earlier request, is dropped; a refused one leaves
// the list empty. GUI thread only.
class KESTWIDGET_EXPORT FuComexListDataControl : public QObject
{
    Q_OBJECT
public:
    explicit FuComexListDataControl(QObject* parent = nullptr);
    ~FuComexListDataControl() override;

    const instrument_key& CurrentInstrument() const { return m_current; }
    const std::vector<instrument_key>& Contracts() const { return m_contracts; }
    const CQuoteRowRequests& Requests() const { return m_requests; }

    // The list's rows hold live quotes only while it is shown.
    void SetShown(bool shown);

public Q_SLOTS:
    void OnInstrumentChange(const instrument_key& key);
    void QHListReply(int code, const std::string& message);

    void RecvStatic_(CStaticShowInfo* info, const VornQtQuoteDataCenterCommonInfo& common);
    void ReceiveStatistics_(CStatisticsShowInfo* info, const VornQtQuoteDataCenterCommonInfo& common);
    void RecvDyna_(CDynaShowInfo* info, const VornQtQuoteDataCenterCommonInfo& common);

Q_SIGNALS:
    void Signal_Clear();
    void Signal_AppendRow(const instrument_key& key);
    void Signal_UpdatePrice(const instrument_key& key, const tagQuoteShowInfo& info);
    void Signal_UpdateChangeAmount(const instrument_key& key, const tagQuoteShowInfo& info);
    void Signal_UpdateChangePercent(const instrument_key& key, const tagQuoteShowInfo& info);
    void Signal_UpdateVol(const instrument_key& key, const tagQuoteShowInfo& info);
    void Signal_UpdatePosition(const instrument_key& key, const tagQuoteShowInfo& info);
    void Signal_UpdateHighest(const instrument_key& key, const tagQuoteShowInfo& info);
    void Signal_UpdateLowest(const instrument_key& key, const tagQuoteShowInfo& info);
    void Signal_UpdateOpenPrice(const instrument_key& key, const tagQuoteShowInfo& info);
    void Signal_UpdatePreSettlement(const instrument_key& key, const tagQuoteShowInfo& info);
    void Signal_UpdateName(const instrument_key& key, const tagQuoteShowInfo& info);

private:
    void RequestContracts();
    void OnContractList(const std::vector<instrument_key>& keys);
    void ClearAll();
    void SubscribeInstrument(const instrument_key& key);

    instrument_key m_current;
    std::vector<instrument_key> m_contracts;
    CQuoteRowRequests m_requests{this};
    long long m_pendingId = -1; // the contract-list request whose answer counts
};
