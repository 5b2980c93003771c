#pragma once

// Grouped numbers of the trade windows ("12,000", "1,234.50"). They are written and read
// back with one fixed locale, whatever locale the process runs under: a locale whose
// group separator is "." or a space would turn "12.000" back into 12.

#include "kestwidget_export.h"

#include <QLocale>
#include <QString>

// The locale of every grouped number and of the panels' validators: Chinese/China, ","
// grouping and "." decimals.
KESTWIDGET_EXPORT const QLocale& TradeNumberLocale();

// The text's value (a C-locale decimal; anything else, infinities included, counts 0)
// with that many decimals and digit grouping: FormatLocaleNumber("12000", 0) is "12,000".
KESTWIDGET_EXPORT QString FormatLocaleNumber(const QString& text, int precision);

// The text without its group separators, ready to be read as a number again.
KESTWIDGET_EXPORT QString RemoveThousandsSeparator(const QString& text);
