#pragma once

// A stand-in for the stop-order observer of the Saxo account in tests: it holds one
// stop-order record whose setters store the value and refresh the registered panels, as the
// real observer's do, and records what the position lists ask of it. Conflict flags are
// set by the test.

#include "CBaseTradeObserver.h"
#include "SStopProfitLoss.h"
#include "TradeDefinitions.h"

#include <QList>
#include <QVariant>

namespace WidgetTest {

class StubStopPlObserver : public CBaseTradeObserver
{
public:
    StubStopPlObserver() : CBaseTradeObserver(0) { m_payload = QVariant::fromValue(SStopProfitLoss()); }

    SStopProfitLoss& Record() { return *PayloadAs<SStopProfitLoss>(); }
    // Replaces the whole record (a position reported, quotes arrived) and refreshes the panels.
    void Fill(const SStopProfitLoss& record)
    {
        Record() = record;
        NotifyPanels();
    }

    void ResetData() override
    {
        ++resets;
        Record() = SStopProfitLoss();
    }
    bool HasPendingOrder() override { return pending; }
    bool HasStopLimit() override { return stopLimit; }
    void RequestPosition(const instrument_key& key, int kind, bool tip) override
    {
        requested << key;
        kinds << kind;
        tips << tip;
    }

    void SetValidity(int validity) override
    {
        Record().validity = validity;
        Record().validityKey = Lookup(ValidityKeys, validity);
        Record().validityName = Lookup(ValidityNames, validity);
        NotifyPanels();
    }
    void SetStopType(int stopType) override
    {
        Record().stopType = stopType;
        Record().stopTypeKey = Lookup(StopOrderKeys, stopType);
        NotifyPanels();
    }
    void SetQuantity(const QString& quantity) override
    {
        Record().quantity = quantity;
        NotifyPanels();
    }
    void SetProfitEntrustPrice(const QString& price) override { SetPrice(&SStopProfitLoss::takeProfitPrice, &SStopProfitLoss::takeProfitStep, price); }
    void SetLossEntrustPrice(const QString& price) override { SetPrice(&SStopProfitLoss::stopLossPrice, &SStopProfitLoss::stopLossStep, price); }
    void SetLossTriggerPrice(const QString& price) override { SetPrice(&SStopProfitLoss::stopLossTriggerPrice, &SStopProfitLoss::triggerStep, price); }

    bool pending = false;
    bool stopLimit = false;
    int resets = 0;
    QList<instrument_key> requested;
    QList<int> kinds;
    QList<bool> tips;

private:
    static QString Lookup(const std::map<int, QString>& table, int key)
    {
        const auto found = table.find(key);
        return found == table.end() ? QString() : found->second;
    }
    // Futures keep the contract's tick; other markets step by the price's band.
    void SetPrice(QString SStopProfitLoss::*price, QPair<double, double> SStopProfitLoss::*step, const QString& text)
    {
        SStopProfitLoss& record = Record();
        record.*price = text;
        if (record.market != QLatin1String("FU"))
            record.*step = GetSpreadTicks(record.market, text.toDouble());
        NotifyPanels();
    }
};

} // namespace WidgetTest
