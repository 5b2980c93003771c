#pragma once

#include "kestwidget_export.h"

#include <QString>

// The code under which the quote server knows a Hong Kong instrument: four digits, while
// the search and the web pages may hand over the five-digit form ("00700"). One rule for
// every place that opens an instrument from such a text.
class KESTWIDGET_EXPORT CHkCode
{
public:
    // For an exchange of the Hong Kong market group ("HKSE", "MBD", "GEM", "HKSECTOR"),
    // a code longer than four characters loses one leading "0"; every other code stays.
    static QString ToQuoteCode(const QString& exchange, const QString& code);

    // The form the lists, the watch-list back end and the price alerts show and store: a
    // Hong Kong code of one to four characters gets one leading "0" ("0700" -> "00700");
    // the exchange is compared upper-cased. Every other code stays.
    static QString ToListCode(const QString& exchange, const QString& code);

private:
    static bool IsHongKong(const QString& exchange);
};
