/*
 * Defines the kest.plugin log category, which starts at info level.
 */
#include "PluginLog.h"

Q_LOGGING_CATEGORY(lcKestPlugin, "kest.plugin", QtInfoMsg)
