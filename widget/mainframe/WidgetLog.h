#pragma once

#include <QLoggingCategory>

// Logging of the GUI library, one category per area ("kest.widget.<folder>"). Debug lines
// are off unless asked for (QT_LOGGING_RULES="kest.widget.*.debug=true").
Q_DECLARE_LOGGING_CATEGORY(lcKestMainFrame)
Q_DECLARE_LOGGING_CATEGORY(lcKestQuoteList)
Q_DECLARE_LOGGING_CATEGORY(lcKestStockDetail)
Q_DECLARE_LOGGING_CATEGORY(lcKestTradeFrame)
Q_DECLARE_LOGGING_CATEGORY(lcKestOrderEntry)
Q_DECLARE_LOGGING_CATEGORY(lcKestAccount)
Q_DECLARE_LOGGING_CATEGORY(lcKestRecords)
