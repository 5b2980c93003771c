#pragma once

// Decoded replies as short texts for table tests: one line per record holding only the fields
// that differ from their defaults, so that a fixture's expected rows name exactly what its rows
// carried (and a field that lands in the wrong place shows up twice).

#include "VornQtDataModuleResponseQuoteBase.h"

#include <QString>

namespace QuoteReplySparseDump {

// "Name=value;" for every field that is not 0, empty or absent, in record order; records are
// separated by "\n". An instrument-list reply adds a line with its window bounds and one line
// per hot instrument (prefixed "hot ").
QString Rows(const Tavrel::DataModuleQt::VornQtDataModuleResponseQuoteBase& reply);

// The reply's class without its common prefix ("Dyna", "KLine", ..., "Heartbeat"); "plain" for
// the bare quote reply base, "none" for no reply.
QString KindOf(const Tavrel::DataModuleQt::VornQtDataModuleResponseQuoteBase* reply);

} // namespace QuoteReplySparseDump
