/*
 * Defines the category; info and above are enabled by default.
 */
#include "CommonCenterLog.h"

Q_LOGGING_CATEGORY(lcKestCommon, "kest.commoncenter", QtInfoMsg)
