#pragma once

#include "kestquotecenter_export.h"

#include <QString>

// The decimals a price of an instrument is shown with. A future quotes in whole steps of
// its minimum price change, so it shows as many decimals as that step has (an index future
// whose step is 1 shows none, a step of 0.5 one, of 0.0001 four); every other instrument,
// and a future whose step is unknown, shows three. Every page that writes a price asks here.
KESTQUOTECENTER_EXPORT int PriceDecimals(const QString& exchange, double minPriceChange);

// The decimals of a price step: the fewest with which it is written exactly (at most six);
// -1 for a step that is not a positive finite number.
KESTQUOTECENTER_EXPORT int StepDecimals(double step);
