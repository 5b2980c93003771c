/*
 * Defines the logging category under which KestConfig and ListMarketCfg write warnings.
 */
#include "ConfigLog.h"

Q_LOGGING_CATEGORY(lcKestConfig, "kest.config", QtInfoMsg)
