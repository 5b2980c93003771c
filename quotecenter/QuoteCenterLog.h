#pragma once

#include <QLoggingCategory>

// Logging of the quote centre. Debug lines are off unless asked
// for (QT_LOGGING_RULES="kest.quote.debug=true").
Q_DECLARE_LOGGING_CATEGORY(lcKestQuote)
