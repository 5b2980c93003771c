#pragma once

#include <QLoggingCategory>

// Logging of the chart components. Debug lines are off unless asked
// for (QT_LOGGING_RULES="vorn.uicomponent.debug=true").
Q_DECLARE_LOGGING_CATEGORY(lcVornUIComponent)
