/*
 * Leaves text without a decimal point to the integer check in the trade locale, and judges text
 * with one piece by piece so that it can stay as unfinished input.
 */
#include "QuantityValidator.h"

#include "LocaleNumber.h"

QuantityValidator::QuantityValidator(int top, QObject* parent) : QIntValidator(0, top, parent)
{
    setLocale(TradeNumberLocale());
}

QIntValidator::State QuantityValidator::validate(QString& input, int& pos) const
{
    const int point = input.indexOf(TradeNumberLocale().decimalPoint());
    if (point < 0)
        return QIntValidator::validate(input, pos);
    // One point, digits after it, a whole part this validator takes (or none yet).
    const QString fraction = input.mid(point + 1);
    for (const QChar c : fraction) {
        if (!c.isDigit())
            return Invalid;
    }
    QString whole = input.left(point);
    int wholePos = whole.size();
    // The whole part is tested as a copy: "1,200.5" checks "1,200", and ".5" has nothing to check.
    if (!whole.isEmpty() && QIntValidator::validate(whole, wholePos) == Invalid)
        return Invalid;
    return Intermediate;
}

bool QuantityValidator::HasFraction(const QString& text)
{
    return text.contains(TradeNumberLocale().decimalPoint());
}
