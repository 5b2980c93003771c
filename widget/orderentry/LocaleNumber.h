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

// The value rounded half away from zero to that many decimals, in the C locale and without
// grouping: RoundedNumberText(4692.1875, 2) is "4692.19". The value counts as its decimal to
// 15 significant digits, so 1.005, whose double lies a hair below, gives "1.01"; a result of
// zero has no sign, and a value that is not finite counts 0.
KESTWIDGET_EXPORT QString RoundedNumberText(double value, int precision);

// The text's value (a C-locale decimal; anything else, infinities included, counts 0)
// rounded as RoundedNumberText does, with digit grouping: FormatLocaleNumber("12000", 0) is
// "12,000".
KESTWIDGET_EXPORT QString FormatLocaleNumber(const QString& text, int precision);

// Money as every page shows it: to the cent, grouped; FormatLocaleMoney(1065738.755) is
// "1,065,738.76".
KESTWIDGET_EXPORT QString FormatLocaleMoney(double value);

// The text without its group separators, ready to be read as a number again.
KESTWIDGET_EXPORT QString RemoveThousandsSeparator(const QString& text);
