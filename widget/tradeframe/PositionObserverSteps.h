#pragma once

#include "QuoteCenterTypes.h"
#include "kestwidget_export.h"

class CBaseTradeObserver;
class QWidget;

// What a position list asks of its window's stop-order observer when a row is chosen and
// when an action under it is clicked. Every step does nothing without an observer, which is
// so for every account kind but Saxo. The trade page's list and the fast-trade list share
// them. GUI thread only.
class KESTWIDGET_EXPORT PositionObserverSteps
{
public:
    // A row's check changed: the observer's record starts over, and when the row was
    // switched on the observer asks for that position (asset type 1: a contract for
    // difference) with its tip.
    static void RowToggled(CBaseTradeObserver* observer, bool switchedOn, const instrument_key& key, int assetType);
    // After the stop-profit/stop-loss action on the position of the key (asset type 1: its
    // contract for difference): the reminder that waiting or stop-limit orders come first,
    // when the observer reports either for that very position. The reminder is a popup of the
    // list. Not known yet: no reminder; the stop panel refuses to send while it is not.
    static void AfterStopAction(CBaseTradeObserver* observer, QWidget* list, const instrument_key& key,
                                int assetType);

    // What a close action of the position may do, by its own stop-limit orders.
    enum class CloseCheck {
        Go,
        Blocked, // a stop-limit order of the position waits: the reminder shows
        Asking,  // not known yet: asked again, the close must wait for the answer
    };
    static CloseCheck CheckClose(CBaseTradeObserver* observer, QWidget* list, const instrument_key& key,
                                 int assetType);
    // Whether the observer's stop-order record holds a position other than the key's.
    static bool RecordHoldsAnother(CBaseTradeObserver* observer, const instrument_key& key);

    PositionObserverSteps() = delete;
};
