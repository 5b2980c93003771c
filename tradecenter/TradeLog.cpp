/*
 * Defines the trade logging category; debug messages stay off unless logging rules enable them.
 */
#include "TradeLog.h"

Q_LOGGING_CATEGORY(lcKestTrade, "kest.trade", QtInfoMsg)
