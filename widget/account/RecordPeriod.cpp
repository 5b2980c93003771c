#include "RecordPeriod.h"

#include "CMarketTime.h"

#include <QLocale>

namespace RecordPeriod {

namespace {

const QString kWireForm = QStringLiteral("yyyy-MM-dd");

} // namespace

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
    return [] { return CMarketTime::Today(CMarketTime::Zone::China); };
}

QString WireText(const QDate& date)
{
    return QLocale::c().toString(date, kWireForm);
}

QDate FromWireText(const QString& text)
{
    return QLocale::c().toDate(text, kWireForm);
}

} // namespace RecordPeriod
