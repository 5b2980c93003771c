/*
 * Defines the updater's log category with Info as its lowest default level.
 */
#include "UpdaterLog.h"

Q_LOGGING_CATEGORY(lcKestUpdater, "kest.updater", QtInfoMsg)
