/*
 * Info and higher levels pass by default; debug lines do not.
 */
#include "BridgeLog.h"

Q_LOGGING_CATEGORY(lcVornBridge, "vorn.bridge", QtInfoMsg)
