#pragma once

#include <QLoggingCategory>

// Logging of the quote data centre. Debug lines are off unless asked
// for (QT_LOGGING_RULES="vorn.quotedatacenter.debug=true").
Q_DECLARE_LOGGING_CATEGORY(lcVornQuoteDataCenter)
