/*
 * Registers the hub's value types with Qt's meta-type system, once per process: call_once lets
 * repeated or concurrent calls pass without registering again.
 */
#include "GlobalSignalTypes.h"

#include <QCoreApplication>

#include <mutex>

void GlobalSignalRegisterMetaTypes()
{
    static std::once_flag once;
    std::call_once(once, [] {
        QuoteCenterRegisterMetaTypes();
        // Without an argument, the name registered is the one spelled in Q_DECLARE_METATYPE, so
        // that spelling must match the signals.
        qRegisterMetaType<ESubMenu>();
        qRegisterMetaType<ETradeOrders>();
        qRegisterMetaType<EFastTradeSwitchTab>();
        qRegisterMetaType<EMultiContentType>();
        qRegisterMetaType<EColumnPeriodType>();
        qRegisterMetaType<EMultiColumnType>();
        qRegisterMetaType<PriceWarningInfo>();
        qRegisterMetaType<PostionInfo>();
        // By name only: the bridge may declare the type's meta type itself.
        qRegisterMetaType<VornQtBridgeMinuteType>("VornQtBridgeMinuteType");
    });
}

Q_COREAPP_STARTUP_FUNCTION(GlobalSignalRegisterMetaTypes)
