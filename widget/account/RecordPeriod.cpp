#include "RecordPeriod.h"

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
    return [] { return QDate::currentDate(); };
}

QString WireText(const QDate& date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace RecordPeriod
