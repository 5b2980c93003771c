/*
 * Holds the results of closed positions until their due time. Add rounds an amount, dates it with
 * DueOf and inserts it in due order; TakeDue relies on that order to cut off the front of the
 * list, and Unsettled sums what remains.
 */
#include "DemoSettlements.h"

#include "DemoMarketClock.h"
#include "DemoRates.h"

#include <QDateTime>

#include <algorithm>

namespace KestDemo {

namespace {

constexpr int kSettlementHour = 12;

} // namespace

qint64 DemoSettlements::DueOf(const Instrument& instrument, qint64 closedAt)
{
    const qint64 tradingDay = DemoMarketClock::TradingDay(instrument, closedAt);
    // Minus one day before is one trading day after.
    const QDate next = DemoMarketClock::DateOf(instrument, DemoMarketClock::TradingDaysBefore(instrument, tradingDay, -1));
    return QDateTime(next, QTime(kSettlementHour, 0), DemoMarketClock::Brokerage()).toSecsSinceEpoch();
}

void DemoSettlements::Add(const Instrument& instrument, const QString& currency, double amount, qint64 closedAt)
{
    const double cents = DemoRates::Cents(amount);
    // Checked after rounding, so a result of 0.004 leaves no entry.
    if (cents == 0)
        return;
    const Closed closed{currency, cents, DueOf(instrument, closedAt)};
    // The upper bound places a close behind those with the same due time, so equal ones keep the
    // order they were added in.
    const auto later = std::upper_bound(m_closed.begin(), m_closed.end(), closed.due,
                                        [](qint64 due, const Closed& other) { return due < other.due; });
    m_closed.insert(later, closed);
}

QMap<QString, double> DemoSettlements::Unsettled() const
{
    QMap<QString, double> unsettled;
    for (const Closed& closed : m_closed)
        unsettled[closed.currency] += closed.amount;
    return unsettled;
}

QVector<DemoSettlements::Closed> DemoSettlements::TakeDue(qint64 now)
{
    const auto firstLater = std::find_if(m_closed.begin(), m_closed.end(), [now](const Closed& c) { return c.due > now; });
    // Copied before the erase, which invalidates both iterators. A close due exactly at now is
    // included.
    QVector<Closed> due(m_closed.begin(), firstLater);
    m_closed.erase(m_closed.begin(), firstLater);
    return due;
}

} // namespace KestDemo
