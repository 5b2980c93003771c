/*
 * Defines the "kest.quote" logging category, which by default passes messages from info level
 * upward.
 */
#include "QuoteCenterLog.h"

Q_LOGGING_CATEGORY(lcKestQuote, "kest.quote", QtInfoMsg)
