#pragma once

#include <QLoggingCategory>

// Logging of the shared widgets and web views. Debug lines are off unless asked
// for (QT_LOGGING_RULES="kest.plugin.debug=true").
Q_DECLARE_LOGGING_CATEGORY(lcKestPlugin)
