#pragma once

#include <QLoggingCategory>

// Logging of the update engine. Debug lines are off unless asked
// for (QT_LOGGING_RULES="kest.patch.debug=true").
Q_DECLARE_LOGGING_CATEGORY(lcKestPatch)
