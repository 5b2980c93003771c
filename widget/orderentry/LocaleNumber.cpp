#include "LocaleNumber.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// Significant digits a double holds for sure: its binary noise stays beyond them.
constexpr int kSignificantDigits = 15;

// Adds one to a text of decimal digits.
void Increment(std::string& digits)
{
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return;
        }
        *it = '0';
    }
    digits.insert(digits.begin(), '1');
}

// A rounded C-locale number with the trade locale's grouping and decimal point. Grouped by
// hand from the digits: printing the double again could round anew.
QString GroupedNumber(QString rounded)
{
    const QLocale& locale = TradeNumberLocale();
    const bool negative = rounded.startsWith(QLatin1Char('-'));
    if (negative)
        rounded.remove(0, 1);
    const int point = rounded.indexOf(QLatin1Char('.'));
    const QString digits = point < 0 ? rounded : rounded.left(point);
    QString grouped = negative ? QString(locale.negativeSign()) : QString();
    for (int i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += locale.groupSeparator();
        grouped += digits.at(i);
    }
    if (point >= 0)
        grouped += locale.decimalPoint() + rounded.mid(point + 1);
    return grouped;
}

} // namespace

const QLocale& TradeNumberLocale()
{
    static const QLocale locale(QLocale::Chinese, QLocale::China);
    return locale;
}

QString RoundedNumberText(double value, int precision)
{
    precision = std::max(precision, 0);
    if (!std::isfinite(value))
        value = 0.0;
    // "d.dddddddddddddde±x": the value's leading digits and the power of ten of the first.
    const std::string scientific =
        QString::number(std::fabs(value), 'e', kSignificantDigits - 1).toStdString();
    const std::size_t exponentAt = scientific.find('e');
    const std::string mantissa = scientific.substr(0, 1) + scientific.substr(2, exponentAt - 2);
    const int exponent = std::stoi(scientific.substr(exponentAt + 1));

    // The digits of the value times 10^precision, rounded to a whole number.
    const int kept = exponent + precision + 1;
    std::string whole;
    if (kept >= int(mantissa.size())) {
        whole = mantissa + std::string(std::size_t(kept) - mantissa.size(), '0');
    } else if (kept >= 0) {
        whole = mantissa.substr(0, std::size_t(kept));
        if (mantissa[std::size_t(kept)] >= '5')
            Increment(whole);
    }
    if (whole.size() < std::size_t(precision) + 1)
        whole.insert(0, std::size_t(precision) + 1 - whole.size(), '0');
    const bool zero = whole.find_first_not_of('0') == std::string::npos;

    std::string text = value < 0 && !zero ? "-" : "";
    text += whole.substr(0, whole.size() - std::size_t(precision));
    if (precision > 0)
        text += '.' + whole.substr(whole.size() - std::size_t(precision));
    return QString::fromStdString(text);
}

QString FormatLocaleNumber(const QString& text, int precision)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    return GroupedNumber(RoundedNumberText(ok ? value : 0.0, precision));
}

QString FormatLocaleMoney(double value)
{
    return GroupedNumber(RoundedNumberText(value, 2));
}

QString RemoveThousandsSeparator(const QString& text)
{
    return QString(text).remove(TradeNumberLocale().groupSeparator());
}
