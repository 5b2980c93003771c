/*
 * Gives each category declared in the header its one definition, its name for logging rules and a
 * default threshold of QtInfoMsg.
 */
#include "WidgetLog.h"

Q_LOGGING_CATEGORY(lcKestMainFrame, "kest.widget.mainframe", QtInfoMsg)
Q_LOGGING_CATEGORY(lcKestQuoteList, "kest.widget.quotelist", QtInfoMsg)
Q_LOGGING_CATEGORY(lcKestStockDetail, "kest.widget.stockdetail", QtInfoMsg)
Q_LOGGING_CATEGORY(lcKestTradeFrame, "kest.widget.tradeframe", QtInfoMsg)
Q_LOGGING_CATEGORY(lcKestOrderEntry, "kest.widget.orderentry", QtInfoMsg)
Q_LOGGING_CATEGORY(lcKestAccount, "kest.widget.account", QtInfoMsg)
Q_LOGGING_CATEGORY(lcKestRecords, "kest.widget.records", QtInfoMsg)
