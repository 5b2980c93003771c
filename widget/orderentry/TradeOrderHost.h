#pragma once

#include "GlobalSignalTypes.h"
#include "QuoteCenterTypes.h"
#include "TradeOperationManage.h"
#include "kestwidget_export.h"

#include <QObject>
#include <QPointer>
#include <QString>

class CBaseTradeObserver;
class TradeQuoteFollower;

// The instrument one window's order area trades, with its quotes, and what the lists of that
// window ask of its panels: a position's instrument, a close to fill in, the order or the
// stop panel, a price or volume clicked in the window's order book.
//
// The trade window's panels and lists share the process's trade instrument (CGlobalVar) and
// its quotes from the trade-handicap object (TradeOperationManage): Shared(). The stock
// page's fast-trade window keeps a host of its own, so that neither window's form follows
// or rewrites the other's. GUI thread only.
class KESTWIDGET_EXPORT TradeOrderHost : public QObject
{
    Q_OBJECT

public:
    // The trade window's host, over the process's trade instrument: made on first use and
    // never destroyed, as the selection state it passes on.
    static TradeOrderHost* Shared();
    // A host of its own, without instrument until one is set.
    explicit TradeOrderHost(QObject* parent = nullptr);
    ~TradeOrderHost() override;

    // While it lives, panels built follow the given host from the start (ForNewPanel), so
    // that nothing they set up when built reaches another window's record.
    class KESTWIDGET_EXPORT BuildScope
    {
    public:
        explicit BuildScope(TradeOrderHost* host);
        ~BuildScope();
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

    private:
        TradeOrderHost* m_previous;
    };
    // The host of the window building panels now, else Shared().
    static TradeOrderHost* ForNewPanel();

    const instrument_key& Instrument() const;
    // The host's panels trade the instrument from now on (sigInstrument); withCfd also tells
    // whether a position's contract for difference is meant (sigPositionCfd).
    void SetInstrument(const instrument_key& key, bool withCfd = false, bool isCfd = false);
    // A position's close for the host's panel to fill in (sigPositionAction).
    void SetPositionAction(float contractUnit, const QString& futureType, const QString& name, int quantity,
                           double price, bool isCfd, bool isLong);
    // The order area of the host's window shows the order or the stop panel (sigOrders).
    void ShowOrders(ETradeOrders orders);
    // What the quotes told of the key while it was the host's instrument.
    TradeOperationManage::TradeQuote KnownQuote(const instrument_key& key) const;

    // The stop-order observer whose record the host's stop panel and lists work on: each
    // window keeps its own, so that a row of one never refills the other's stop order. Not
    // owned. The trade window's host, while its window set none, has the current one of
    // CTradeObserverMgr.
    void SetStopObserver(CBaseTradeObserver* observer);
    CBaseTradeObserver* StopObserver() const;
    // The chosen position, for the host's stop-order record. The trade window's host
    // without an observer of its own tells everyone (CGlobalSignal::Signal_TradePositionInfo).
    void SetPositionInfo(const instrument_key& key, const PostionInfo& position);

signals:
    void sigInstrument(instrument_key key);
    void sigPositionCfd(bool isCfd);
    void sigPositionAction(float contractUnit, QString futureType, QString name, int quantity, double price,
                           bool isCfd, bool isLong);
    void sigOrders(ETradeOrders orders);
    void sigLotSize(int lotSize, QString name);
    void sigLastPrice(double lastPrice);
    void sigMinPriceChange(double stepPrice);
    // A price or volume the user took from the order book; only the trade window has one.
    void sigBookPrice(QString price);
    void sigBookVolume(QString volume);

private:
    struct SharedTag
    {
    };
    explicit TradeOrderHost(SharedTag);

    TradeQuoteFollower* m_quotes = nullptr; // null for the shared host
    instrument_key m_instrument;
    QPointer<CBaseTradeObserver> m_stopObserver;
};
