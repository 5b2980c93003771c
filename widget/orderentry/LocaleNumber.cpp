#include "LocaleNumber.h"

#include <cmath>

const QLocale& TradeNumberLocale()
{
    static const QLocale locale(QLocale::Chinese, QLocale::China);
    return locale;
}

QString FormatLocaleNumber(const QString& text, int precision)
{
    bool ok = false;
    double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        value = 0.0;
    return TradeNumberLocale().toString(value, 'f', precision);
}

QString RemoveThousandsSeparator(const QString& text)
{
    return QString(text).remove(TradeNumberLocale().groupSeparator());
}
