/*
 * Defines the engine's logging category, with info as the default lowest level.
 */
#include "PatchLog.h"

Q_LOGGING_CATEGORY(lcKestPatch, "kest.patch", QtInfoMsg)
