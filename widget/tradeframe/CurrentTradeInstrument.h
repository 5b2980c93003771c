#pragma once

#include "QuoteCenterTypes.h"
#include "kestwidget_export.h"

struct VornQtQuoteDataCenterCommonInfo;

// Whether a quote record's instrument is the one being traded now (CGlobalVar's trade
// instrument). Hong Kong codes are compared in their trade form, so "0700" and "00700" are
// one instrument; a record without a code is never the current one.
KESTWIDGET_EXPORT bool IsCurrentTradeInstrument(const VornQtQuoteDataCenterCommonInfo& info);

// Whether two keys name one traded instrument, by the same rule.
KESTWIDGET_EXPORT bool IsSameTradeInstrument(const instrument_key& a, const instrument_key& b);
