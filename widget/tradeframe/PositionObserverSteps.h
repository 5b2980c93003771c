#pragma once

#include "QuoteCenterTypes.h"
#include "kestwidget_export.h"

class CBaseTradeObserver;
class QWidget;

// What a position list asks of the stop-order observer (the type-0 trade observer) when a
// row is chosen and when an action under it is clicked. Every step does nothing while no
// such observer exists, which is so for every account kind but Saxo. The trade page's list
// and the fast-trade list share them. GUI thread only.
class KESTWIDGET_EXPORT PositionObserverSteps
{
public:
    // The current stop-order observer, or null.
    static CBaseTradeObserver* Observer();

    // A row's check changed: the observer's record starts over, and when the row was
    // switched on the observer asks for that position (asset type 1: a contract for
    // difference) with its tip.
    static void RowToggled(bool switchedOn, const instrument_key& key, int assetType);
    // After the stop-profit/stop-loss action: the reminder that waiting or stop-limit orders
    // come first, when the observer reports either. The reminder is a popup of the list.
    static void AfterStopAction(QWidget* list);
    // Before a close action: true, with the reminder shown, when a stop-limit order of the
    // position is waiting; the close must not go on then.
    static bool StopLimitBlocksClose(QWidget* list);

    PositionObserverSteps() = delete;
};
