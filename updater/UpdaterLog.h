#pragma once

#include <QLoggingCategory>

// Logging of the updater's own classes. Debug lines are off unless asked for; the
// program turns them on for its log file.
Q_DECLARE_LOGGING_CATEGORY(lcKestUpdater)
