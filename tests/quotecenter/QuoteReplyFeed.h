#pragma once

#include "VornQtDataModuleResponseQuoteBase.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <string>

class CInstrumentInfo;

namespace QuoteFeed {

// The quote kinds a server pushes for an instrument.
enum class Kind { Static, Statistics, Dyna, PreDyna, PostDyna, MMP, Level2, Tick, Status };

// A server reply of the kind holding rows (protobuf text of the kind's row messages,
// e.g. "LastPrice: 1.5" for one snapshot), encoded by protoc and framed as the quote
// server sends it, then decoded by the quote codec. Null, with the reason in *error,
// when protoc or the codec refuses it.
std::unique_ptr<Tavrel::DataModuleQt::VornQtDataModuleResponseQuoteBase>
Decoded(Kind kind, const QStringList& rows, std::string* error);

// What the quote center does with a reply of the kind for a cached instrument: the
// aggregate's update of the kind, then the builder of the record.
void Feed(CInstrumentInfo& info, Kind kind, const Tavrel::DataModuleQt::VornQtDataModuleResponseQuoteBase& reply);

} // namespace QuoteFeed
