/*
 * Defines the charts' logging category once for every file that logs.
 */
#include "UIComponentLog.h"

Q_LOGGING_CATEGORY(lcVornUIComponent, "vorn.uicomponent", QtInfoMsg)
