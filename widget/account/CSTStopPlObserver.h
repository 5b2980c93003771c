#pragma once

#include "CBaseTradeObserver.h"
#include "SStopProfitLoss.h"
#include "kestwidget_export.h"

#include <QHash>
#include <QPointer>

#include <string>

class CDynaShowInfo;
class TradeQuoteFollower;
class TradeWarningWnd;
class CStaticShowInfo;
struct PostionInfo;
struct VornQtQuoteDataCenterCommonInfo;

// The stop-order observer of the ST account: holds the one SStopProfitLoss record that the
// stop-profit/stop-loss panels edit, filled from the chosen position, the quotes of its
// instrument (whichever window chose it: they are followed for the record, beside the trade
// instrument's) and the panels' setters, and answers whether the chosen symbol has orders
// waiting (the symbol asked about last), or any symbol it has been told about. The record
// is stored once and changed in place, so its address holds for the observer's life. GUI
// thread only.
class KESTWIDGET_EXPORT CSTStopPlObserver : public CBaseTradeObserver
{
    Q_OBJECT

public:
    explicit CSTStopPlObserver(QObject* parent = nullptr);
    ~CSTStopPlObserver() override;

    // The record back at its start values; the panels are not told.
    void ResetData() override;
    // Asks the ST back end about the instrument's pending and stop-limit orders (kind 1: a
    // contract for difference), with the order-add tip afterwards when asked.
    void RequestPosition(const instrument_key& key, int kind, bool tip) override;
    bool HasPendingOrder() override;
    bool HasStopLimit() override;
    std::optional<bool> HasOrdersOf(const instrument_key& key, int kind) override;
    std::optional<bool> HasStopLimitOf(const instrument_key& key, int kind) override;
    void WarnNotTradable() override;
    void TakePositionInfo(const instrument_key& key, const PostionInfo& position) override;

    void SetValidity(int validity) override;
    void SetStopType(int stopType) override;
    void SetQuantity(const QString& quantity) override;
    void SetProfitEntrustPrice(const QString& price) override;
    void SetLossEntrustPrice(const QString& price) override;
    void SetLossTriggerPrice(const QString& price) override;

public slots:
    void sltPortfolIOSymbol(int nErrorCode, const std::string& szErrorMsg);
    void sltTradeStatic(CStaticShowInfo* info, const VornQtQuoteDataCenterCommonInfo& common);
    void sltTradeDyna(CDynaShowInfo* info, const VornQtQuoteDataCenterCommonInfo& common);
    void sltUpdatePositionInfo(const instrument_key& key, const PostionInfo& position);

private:
    SStopProfitLoss& Record();
    // Whether a quote is of the record's instrument (before a position is chosen: of the
    // trade instrument).
    bool IsOwnInstrument(const VornQtQuoteDataCenterCommonInfo& common);
    void TakeKnownQuote(const instrument_key& key);
    void FollowRecordQuotes();
    // Whether the quotes followed for the record are still its instrument's.
    bool RecordFollowed() const;
    void SetPrice(QString SStopProfitLoss::*price, QPair<double, double> SStopProfitLoss::*step, const QString& text);

    // What the back end said of an instrument's waiting and stop-limit orders, by
    // "trade market/trade code".
    struct OrdersWaiting
    {
        bool pending = false;
        bool cfdPending = false;
        bool stopLimit = false;
        bool cfdStopLimit = false;
    };
    static QString OrdersKey(const QString& tradeMarket, const QString& code);

    QHash<QString, OrdersWaiting> m_ordersOf;
    QPointer<TradeWarningWnd> m_notTradableWarning;
    TradeQuoteFollower* m_recordQuotes;
    int m_instrumentKind = 0;
    bool m_tipRequested = false;
    bool m_warningDue = false;
    bool m_pendingOrder = false;
    bool m_cfdPendingOrder = false;
    bool m_stopLimit = false;
    bool m_cfdStopLimit = false;
};
