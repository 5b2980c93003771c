#pragma once

#include "QuoteShowInfo.h"

#include <list>
#include <vector>

namespace Tavrel::DataModuleQt {
class VornQtDataModuleResponseQuoteContentBase;
}

// The tick rows of a reply's contents, oldest first (by trading day, then tick id; rows of
// equal ids keep the server's order). Contents of other kinds are skipped.
std::vector<CTickShowInfo::Row> TickRowsOf(
    const std::list<Tavrel::DataModuleQt::VornQtDataModuleResponseQuoteContentBase*>& contents);
