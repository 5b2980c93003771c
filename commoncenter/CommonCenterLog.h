#pragma once

#include <QLoggingCategory>

// Logging of the user, watch-list and analytics centres. Never given tokens or passwords. Debug lines are off unless asked
// for (QT_LOGGING_RULES="kest.commoncenter.debug=true").
Q_DECLARE_LOGGING_CATEGORY(lcKestCommon)
