#pragma once

// The values that travel on the signal hub (CGlobalSignal) and belong to the pages
// around it: the trade pages, the order entry, the fast-trade panel, the price alerts
// and the multi-chart view. They are declared here once, so that every page and the hub
// share one declaration; a page completes its own type here rather than declaring a
// second one.
//
// Receivers connect to the hub by signature text, and moc compares texts: every type
// is registered under the unqualified name that the signals spell.

#include "QuoteCenterTypes.h"
#include "kestwidget_export.h"

#include <QMetaType>
#include <QString>

class QWidget;

// The pages of the trade main window (its navigation shows them).
enum ESubMenu : int {
    SubMenu_Trade = 0,
    SubMenu_HistoryEntrust = 1,
    SubMenu_HistoryDeal = 2,
    SubMenu_AccountInfo = 3,
    SubMenu_CurrencyExchange = 4,
    SubMenu_ExchangeRecord = 5,
    SubMenu_SubscribeNew = 6,
    SubMenu_SubscribeHistory = 7,
    SubMenu_InMoney = 8,
    SubMenu_OutMoney = 9,
    SubMenu_MoneyDetail = 10,
    SubMenu_ModifyPassword = 11,
    SubMenu_ResetPassword = 12,
};

// Which panel an order area shows.
enum ETradeOrders : int {
    TradeOrders_Panel = 0,      // the order-entry panel
    TradeOrders_ProfitLoss = 1, // the stop-profit/stop-loss panel
};

// The lower tabs of the fast-trade panel.
enum EFastTradeSwitchTab : int {
    FastTradeTab_AccountInfo = 0,
    FastTradeTab_Position = 1,
    FastTradeTab_TodayEntrust = 2,
};

// What the multi-chart view shows.
enum EMultiContentType : int {
    MultiContent_Instruments = 0, // several instruments
    MultiContent_Periods = 1,     // several periods of one instrument
    MultiContent_None = 2,
};

// What a change of the multi-chart view does.
enum EColumnPeriodType : int {
    ColumnPeriod_Build = 0,  // build the charts
    ColumnPeriod_Change = 1, // change the period of the charts
    ColumnPeriod_None = 2,
};

// How many charts the multi-chart view holds.
enum EMultiColumnType : int {
    MultiColumn_Four = 0,
    MultiColumn_Six = 1,
    MultiColumn_Nine = 2,
    MultiColumn_None = 3,
};

// The chart library's bridge owns the minute-chart kind; until the bridge is part of
// the build, the same enumeration stands here.
#if __has_include("VornQtBridgeMinuteType.h")
#include "VornQtBridgeMinuteType.h"
#elif __has_include("VornQtBridgeDataAndMinuteUI.h")
#include "VornQtBridgeDataAndMinuteUI.h"
#else
enum VornQtBridgeMinuteType : int {
    VornQtBridgeMinuteType_PreMarket = 0,
    VornQtBridgeMinuteType_Intraday = 1,
    VornQtBridgeMinuteType_PostMarket = 2,
    VornQtBridgeMinuteType_OneDay = 3,
};
#endif

// One price alert as the GUI holds it. A target of "0" counts as not set.
struct KESTWIDGET_EXPORT PriceWarningInfo
{
    QString market;  // exchange code of the quote center, e.g. "HKSE"
    QString code;
    QString name;
    QString riseTo;  // price the instrument rises to ("zd")
    QString fallTo;  // price the instrument falls to ("dd")
    QString dayRise; // day's rise in percent ("zf")
    QString dayFall; // day's fall in percent ("df")
    int frequency = 0; // 1 once a day, 0 only once
};

// The entry a position list keeps per instrument and sends out with the instrument.
struct KESTWIDGET_EXPORT PostionInfo
{
    QWidget* row = nullptr; // the list's row of this position; not owned
    QString quantity = QStringLiteral("0");
    QString price = QStringLiteral("0.0"); // latest price, "0.0" until the first quote
    QString loanPercent = QStringLiteral("0.0");
    QString rate = QStringLiteral("0.0");
    QString cost = QStringLiteral("0.0");
    QString contractUnit;
    QString futureType;
    QString name;
    int assetType = 0;
};

Q_DECLARE_METATYPE(ESubMenu)
Q_DECLARE_METATYPE(ETradeOrders)
Q_DECLARE_METATYPE(EFastTradeSwitchTab)
Q_DECLARE_METATYPE(EMultiContentType)
Q_DECLARE_METATYPE(EColumnPeriodType)
Q_DECLARE_METATYPE(EMultiColumnType)
Q_DECLARE_METATYPE(PriceWarningInfo)
Q_DECLARE_METATYPE(PostionInfo)

// Registers the types above (and the quote center's instrument key) under the names the
// hub's signals spell, for connections by text and queued delivery. Runs by itself when
// the application object is created; calling it again does no harm.
KESTWIDGET_EXPORT void GlobalSignalRegisterMetaTypes();
