#pragma once

#include "kestwidget_export.h"

#include <QDate>
#include <QStringList>

#include <functional>

// The periods that the record pages of the funds offer in their "combo_date": the last
// week, month or three months, ending today.
namespace RecordPeriod {

// "近一周", "近一月", "近三月", in this order.
KESTWIDGET_EXPORT QStringList Names();

// The first day of the period of that name ending on today; an unknown name is the week.
// Months are calendar months clamped to the month's length: three months before 31 May is
// the last day of February.
KESTWIDGET_EXPORT QDate FromDate(const QString& name, const QDate& today);

// Where a page reads today's date; tests set their own. The system clock gives the
// market's day (Hong Kong and mainland time), whatever the machine's zone.
using Clock = std::function<QDate()>;
KESTWIDGET_EXPORT Clock SystemClock();

// Dates go on the wire as "yyyy-MM-dd" in ASCII digits, whatever the system locale.
KESTWIDGET_EXPORT QString WireText(const QDate& date);
// The date of such a text; invalid for anything else.
KESTWIDGET_EXPORT QDate FromWireText(const QString& text);

} // namespace RecordPeriod
