#pragma once

#include <QMetaType>

// Which minutes a minute-chart bridge feeds: one of the three live sessions, or one past
// trading day (only the bridge's one-day constructor makes that kind).
enum VornQtBridgeMinuteType : int {
    VornQtBridgeMinuteType_PreMarket = 0,
    VornQtBridgeMinuteType_Intraday = 1,
    VornQtBridgeMinuteType_PostMarket = 2,
    VornQtBridgeMinuteType_OneDay = 3,
};

Q_DECLARE_METATYPE(VornQtBridgeMinuteType)
