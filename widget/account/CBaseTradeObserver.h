#pragma once

#include "CBaseObserver.h"
#include "GlobalSignalTypes.h"
#include "QuoteCenterTypes.h"
#include "kestwidget_export.h"

#include <QPair>
#include <QString>

#include <optional>

// An observer of the order side, the current one of its kind in CTradeObserverMgr while
// it lives. The base answers "no" and ignores the stop-order setters; the observer of
// stop orders gives them their meaning.
class KESTWIDGET_EXPORT CBaseTradeObserver : public CBaseObserver
{
    Q_OBJECT

public:
    explicit CBaseTradeObserver(int kind, QObject* parent = nullptr);
    // Leaves the registry's entry only while it is still this observer's.
    ~CBaseTradeObserver() override;

    int Kind() const { return m_kind; }

    // Refreshes the panels registered for the kind in CTradeObserverMgr.
    void NotifyPanels() override;

    // Whether the chosen position's symbol has orders waiting, or stop-limit orders.
    virtual bool HasPendingOrder();
    virtual bool HasStopLimit();
    bool HasStopLimitOrder() { return HasStopLimit(); }
    // Whether the position of that instrument (kind 1: its contract for difference) has
    // orders waiting or stop-limit orders, by the back end's last word on that very
    // instrument; nothing while there is none (never asked, or asked again since). The base
    // keeps no word per instrument and answers as the two above.
    virtual std::optional<bool> HasOrdersOf(const instrument_key& key, int kind);
    // Likewise whether that position has stop-limit orders waiting; the base answers as
    // HasStopLimit.
    virtual std::optional<bool> HasStopLimitOf(const instrument_key& key, int kind);
    // Asks for the position of the instrument (kind 1: a contract for difference), with a
    // tip afterwards when asked.
    virtual void RequestPosition(const instrument_key& key, int kind, bool tip);
    // The account cannot trade the instrument of the per-symbol reply being handed out, as a
    // panel that trades it found; nothing by default.
    virtual void WarnNotTradable();
    // The position its window's list chose, for the stop-order record; nothing by default.
    virtual void TakePositionInfo(const instrument_key& key, const PostionInfo& position);

    virtual void SetValidity(int validity);
    virtual void SetStopType(int stopType);
    virtual void SetQuantity(const QString& quantity);
    virtual void SetProfitEntrustPrice(const QString& price);
    virtual void SetLossEntrustPrice(const QString& price);
    virtual void SetLossTriggerPrice(const QString& price);

    // The down and up price step (first, second) of the price in the trade market of the
    // stop-order record held as payload; 0.01 both ways without such a record, without a
    // step list for the market or without a band that holds the price.
    QPair<double, double> FindPriceStep(double price) const;

private:
    const int m_kind;
};
