#pragma once

#include "kestwidget_export.h"

#include <QMap>
#include <QString>

// Turns a click on a tracked control into a usage-analytics event: the caller names the
// event by its index in the table below and gives text properties; the event goes to the
// analytics queue (CSensorsDataManager) under the table's name.
//
//   0 "login_trade_option"  1 "Rinformation"  2 "left_trade_menu"
//   3 "IB_left_trade_menu"  4 "trade_plate"   5 "ipo"
//
// An index outside the table sends the event with an empty name. GUI thread only.
class KESTWIDGET_EXPORT CClickTracking
{
public:
    // Created once, on the first call.
    static CClickTracking* GetInstance();

    CClickTracking(const CClickTracking&) = delete;
    CClickTracking& operator=(const CClickTracking&) = delete;

    void SendEvent(int index, const QMap<QString, QString>& properties);

    // A click about the shown instrument: adds "contact_type" (its exchange), "contract"
    // (its code) and "entrance" ("行情列表" on the quote lists, "个股详情" on a stock page,
    // none on other pages) over the caller's entries of those names, then sends event 1.
    void SendContractClick(QMap<QString, QString> properties);

private:
    CClickTracking() = default;
};
