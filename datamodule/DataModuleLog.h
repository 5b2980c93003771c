#pragma once

#include <QLoggingCategory>

// Logging of the quote data module. Debug lines are off unless asked
// for (QT_LOGGING_RULES="vorn.datamodule.debug=true").
Q_DECLARE_LOGGING_CATEGORY(lcVornDataModule)
