#pragma once

#include "kestquotecenter_export.h"

#include <string>

// The leading number of text (read in the C locale; none reads as 0) in fixed point with
// the given number of decimals, clamped to 0..17: "33123.4567" with 3 gives "33123.457".
// A value that is not finite, or too large for the 64 characters a quote field may take,
// gives zero with those decimals.
KESTQUOTECENTER_EXPORT std::string FormatIndexValue(const std::string& text, int decimals);
