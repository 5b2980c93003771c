#pragma once

#include "QuoteCenterTypes.h"
#include "kestquotecenter_export.h"

#include <string>

// The key of one instrument text of the quote server's instrument-list answer (UTF-8) for a
// list type. Selection and sector lists (31 to 35) write code "." exchange ("000001.SZ");
// market lists write the code, perhaps with a suffix after "." ("00700.HK"), and the
// exchange is the list type's market code ("HKSE" for 3). The third text stays empty.
// False, with key untouched, for a text that names no instrument: an empty code, or for
// types 31 to 35 no "." or an empty exchange.
KESTQUOTECENTER_EXPORT bool InstrumentKeyOfListText(const std::string& text, Market::EMarketType type,
                                                    instrument_key& key);
