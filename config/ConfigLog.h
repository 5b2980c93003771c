#pragma once

#include <QLoggingCategory>

// Logging of the configuration library. Debug lines are off unless asked
// for (QT_LOGGING_RULES="kest.config.debug=true").
Q_DECLARE_LOGGING_CATEGORY(lcKestConfig)
