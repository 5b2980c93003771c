#pragma once

#include <QLoggingCategory>

// Logging of the chart bridges. Debug lines are off unless asked
// for (QT_LOGGING_RULES="vorn.bridge.debug=true").
Q_DECLARE_LOGGING_CATEGORY(lcVornBridge)
