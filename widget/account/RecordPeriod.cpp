#include "RecordPeriod.h"

#include "CMarketTime.h"

namespace RecordPeriod {

QStringList Names()
{
    return {QStringLiteral("近一周"), QStringLiteral("近一月"), QStringLiteral("近三月")};
}

QDate FromDate(const QString& name, const QDate& today)
{
    if (name == QStringLiteral("近一月"))
        return today.addMonths(-1);
    if (name == QStringLiteral("近三月"))
        return today.addMonths(-3);
    return today.addDays(-7);
}

Clock SystemClock()
{
    // The brokerage's day (Hong Kong), whatever the machine's zone: the dates go to its back end.
    return [] { return CMarketTime::Today(CMarketTime::Zone::China); };
}

QString WireText(const QDate& date)
{
    // ISO dates are written the same in every locale.
    return date.toString(Qt::ISODate);
}

QDate FromWireText(const QString& text)
{
    return QDate::fromString(text, Qt::ISODate);
}

} // namespace RecordPeriod
