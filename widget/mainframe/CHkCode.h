#pragma once

#include "kestwidget_export.h"

#include <QString>

// The two forms of a Hong Kong code: the quote server knows an instrument by four digits,
// while the search, the web pages and the trade back ends use the five-digit form
// ("00700"). One rule each way, for every place that turns one form into the other; no
// digit other than a leading zero is ever dropped.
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

    // The trade form of a Hong Kong stock code: a code of digits shorter than five is
    // left-padded with "0" to five ("700" and "0700" give "00700"); any other code stays.
    static QString ToTradeCode(const QString& code);

    // The form the web pages take: one "0" before the code, whatever its length ("00700"
    // gives "000700").
    static QString ToWebCode(const QString& code);

private:
    static bool IsHongKong(const QString& exchange);
};
