/*
 * Defines the log category, with info as the lowest level enabled by default.
 */
#include "QuoteDataCenterLog.h"

Q_LOGGING_CATEGORY(lcVornQuoteDataCenter, "vorn.quotedatacenter", QtInfoMsg)
