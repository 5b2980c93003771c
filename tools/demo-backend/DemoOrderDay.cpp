/*
 * Gives an order its trading day from the moment it was placed, and derives that day's close, date
 * and auction flag. The trading day that holds the moment is tried first; if its close has passed,
 * the order moves one trading day on and everything is taken from there. Leaves starts from the
 * stored day to find when the order drops out of today's orders.
 */
#include "DemoOrderDay.h"

#include "DemoMarketClock.h"

#include <algorithm>

namespace KestDemo {

namespace {

constexpr int kAuctionEntry = 15 * 60;
// The post-market's close on New York's clock (DemoStockHeader's phases).
const QTime kPostMarketClose(20, 0);

qint64 CloseOf(const Instrument& instrument, qint64 tradingDay, bool extended)
{
    const QDate date = DemoMarketClock::DateOf(instrument, tradingDay);
    if (extended)
        return QDateTime(date, kPostMarketClose, DemoMarketClock::ZoneOf(instrument)).toSecsSinceEpoch();
    const QList<QPair<qint64, qint64>> spans = DemoMarketClock::Spans(instrument, tradingDay);
    // A list without sessions keeps calendar days.
    return spans.isEmpty() ? DemoMarketClock::Midnight(instrument, date.addDays(1)) - 1 : spans.last().second;
}

// A trading day begins with its first session or at its midnight, whichever is earlier.
qint64 BeginningOf(const Instrument& instrument, qint64 tradingDay)
{
    const QList<QPair<qint64, qint64>> spans = DemoMarketClock::Spans(instrument, tradingDay);
    // A night session held the evening before starts earlier than the day's midnight, so the day
    // then begins with it.
    return spans.isEmpty() ? tradingDay : std::min(tradingDay, spans.first().first);
}

} // namespace

DemoOrderDay::DemoOrderDay(const Instrument& instrument, qint64 placed, bool extended)
    : m_tradingDay(DemoMarketClock::TradingDay(instrument, placed))
{
    // An order placed exactly at the close is already too late. A count of -1 goes forward, to the
    // next trading day.
    if (placed >= CloseOf(instrument, m_tradingDay, extended))
        m_tradingDay = DemoMarketClock::TradingDaysBefore(instrument, m_tradingDay, -1);
    m_close = CloseOf(instrument, m_tradingDay, extended);
    m_date = DemoMarketClock::DateOf(instrument, m_tradingDay).toString(Qt::ISODate);
    const QList<QPair<qint64, qint64>> spans = DemoMarketClock::Spans(instrument, m_tradingDay);
    // With a first session at 09:30 the order has to come before 09:15:00, and 09:15:00 itself is
    // too late. A day without sessions has no auction.
    m_openingAuction = !spans.isEmpty() && placed < spans.first().first - kAuctionEntry;
}

qint64 DemoOrderDay::Leaves(const Instrument& instrument, qint64 ended) const
{
    const qint64 last = std::max(m_tradingDay, DemoMarketClock::TradingDay(instrument, ended));
    return BeginningOf(instrument, DemoMarketClock::TradingDaysBefore(instrument, last, -1));
}

} // namespace KestDemo
