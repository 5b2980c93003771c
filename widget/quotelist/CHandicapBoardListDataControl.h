#pragma once

#include "CQuoteRowRequests.h"
#include "QuoteCenterTypes.h"
#include "QuoteShowInfo.h"
#include "VornQtQuoteDataCenterCommonInfo.h"
#include "kestwidget_export.h"

#include <QObject>

#include <vector>

// Feeds the constituent list of the shown sector: on every change of the shown instrument
// it empties the list and, for a sector ("HKSECTOR", "USSECTOR"), asks the instrument-list
// manager for its constituents; each constituent that arrives becomes a row with a request
// object (rise/fall list quotes; level-one ones for a level-one user's Hong Kong sector),
// subscribed while the list is shown. It writes nothing itself: every change goes out as
// a signal. GUI thread only.
class KESTWIDGET_EXPORT CHandicapBoardListDataControl : public QObject
{
    Q_OBJECT
public:
    explicit CHandicapBoardListDataControl(QObject* parent = nullptr);
    ~CHandicapBoardListDataControl() override;

    // The sector whose constituents are shown; empty while another instrument is shown.
    const instrument_key& CurrentInstrument() const { return m_current; }
    const std::vector<instrument_key>& Constituents() const { return m_constituents; }
    const CQuoteRowRequests& Requests() const { return m_requests; }

    // The list's rows hold live quotes only while it is shown.
    void SetShown(bool shown);

public Q_SLOTS:
    void OnInstrumentChange(const instrument_key& key);
    // The constituents of the sector asked for last. A list that arrives while no sector
    // is shown belongs to one the user has left, and is dropped.
    void OnConstStockList(const std::vector<instrument_key>& keys);

    void RecvStatic_(CStaticShowInfo* info, const VornQtQuoteDataCenterCommonInfo& common);
    void ReceiveStatistics_(CStatisticsShowInfo* info, const VornQtQuoteDataCenterCommonInfo& common);
    void RecvDyna_(CDynaShowInfo* info, const VornQtQuoteDataCenterCommonInfo& common);

Q_SIGNALS:
    void Signal_Clear();
    void Signal_AppendRow(const instrument_key& key);
    void Signal_UpdatePrice(const instrument_key& key, const tagQuoteShowInfo& info);
    void Signal_UpdateName(const instrument_key& key, const tagQuoteShowInfo& info);
    void Signal_UpdateChangePercent(const instrument_key& key, const tagQuoteShowInfo& info);

private:
    // Empties the list: Signal_Clear, then every constituent's subscription is cancelled
    // and its request object destroyed.
    void ClearAll();
    void SubscribeInstrument(const instrument_key& key);

    instrument_key m_current;
    std::vector<instrument_key> m_constituents;
    CQuoteRowRequests m_requests{this};
};
