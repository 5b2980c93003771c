#pragma once

#include <QLoggingCategory>

// Logging of the trading library. Never given tokens, passwords, forms or bodies.
Q_DECLARE_LOGGING_CATEGORY(lcKestTrade)
