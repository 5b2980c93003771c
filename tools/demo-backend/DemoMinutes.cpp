/*
 * Makes up the minute prices and volumes of a demo trading day from numbers that depend on the
 * instrument and the day, so repeated calls agree. Two kinds of walk exist: Bridge knows the close
 * in advance and bends a random walk to end on it, while Walker runs free from the open inside the
 * daily band and can be resumed. Both draw number 2k for the move of minute k and 2k+1 for its
 * volume, so price and volume don't share draws. A walk is kept unrounded, and the price grid is
 * applied just to the price a minute reports. DemoMinuteBody turns finished minutes into the
 * protocol's reply.
 */
#include "DemoMinutes.h"

#include "DemoMarketClock.h"
#include "DemoPriceGrid.h"
#include "DemoVolumes.h"
#include "quote/service.pb.h"

#include <QtGlobal>

#include <cmath>

namespace KestDemo {

namespace {

constexpr qint64 kDay = 86400;
// Mainland instruments stop at ±10 % of the previous close; the others get the same band
// here so that a long demo run never drifts far.
constexpr double kLimit = 0.10;
// A uniform move of this many steps has the deviation of one step.
const double kUniformSpread = std::sqrt(3.0);

// The shift binds tighter than the XOR, so the day number fills the low 20 bits and the
// instrument's seed sits above them. Day 19,700, for example, is far below 2^20 = 1,048,576, so
// neighbouring days of one instrument get different seeds.
quint64 SeedOf(const Instrument& instrument, qint64 tradingDay)
{
    return DemoMinutes::PathSeed(instrument) << 20 ^ quint64(tradingDay / kDay);
}

} // namespace

// Volume and amount are running totals taken from the last entry, so minutes must be added in time
// order. After a minute at 10.00 with volume 500, one at 10.20 trading 200 gets volume 700, 2,040
// more amount, open and low 10.00 and high 10.20. The first minute opens at its own price.
void DemoMinutes::Append(QList<DemoMinute>& day, qint64 tradingDay, qint64 time, double price, qint64 traded)
{
    const double previous = day.isEmpty() ? price : day.last().price;
    const qint64 volume = (day.isEmpty() ? 0 : day.last().volume) + traded;
    const double amount = (day.isEmpty() ? 0 : day.last().amount) + double(traded) * price;
    day << DemoMinute{tradingDay, time, price, volume, amount, previous, qMax(previous, price), qMin(previous, price)};
}

QList<int> DemoMinutes::SessionMinutes(const Instrument& instrument)
{
    QList<int> minutes;
    for (const DemoMarketClock::Session& session : DemoMarketClock::SessionsOf(instrument))
        for (int t = session.start; t < session.end; t += 60)
            minutes << t;
    return minutes;
}

// Counts without building the list and must agree with SessionMinutes: a part of a minute counts
// as one, as the loop there also starts one. A span of 90 seconds gives (90 + 59) / 60 = 2, the
// starts 0 and 60.
int DemoMinutes::SessionMinuteCount(const Instrument& instrument)
{
    int count = 0;
    for (const DemoMarketClock::Session& session : DemoMarketClock::SessionsOf(instrument))
        if (session.end > session.start)
            count += (session.end - session.start + 59) / 60;
    return count;
}

// The separator keeps exchange and code apart, so that two different pairs can't join into the
// same text.
quint64 DemoMinutes::PathSeed(const Instrument& instrument)
{
    return qHash(instrument.exchange + QLatin1Char('|') + instrument.code);
}

void DemoMinutes::Bridge(const Instrument& instrument, int count, double open, double close, double floor,
                         double ceiling, const std::function<double(double)>& round, const Units& units,
                         const Each& each, double activity)
{
    // Two passes over the same numbers: the walk's end first, then the walk bent to the close.
    const double spread = kUniformSpread * instrument.step * open;
    // 2u − 1 lies in [−1, 1), so a move is at most one spread up or down. Only even numbers are
    // drawn here; the odd ones belong to the volumes.
    const auto move = [&](int k) { return spread * (2 * units(2 * k) - 1); };
    double end = 0;
    for (int k = 1; k < count; ++k)
        end += move(k);
    // What the free walk misses the close by. With open 10, close 10.5 and a walk ending 0.2 up,
    // the bend is 0.3, and each minute gets its share: none at the first, all of it at the last.
    const double bend = close - open - end;
    const double minuteLots = DemoVolumes::MinuteLots(instrument);
    double walk = 0;
    double last = open;
    for (int k = 0; k < count; ++k) {
        if (k > 0)
            walk += move(k);
        // A single minute has no distance to spread the bend over; it takes the full share, which
        // also avoids dividing by zero.
        const double share = count > 1 ? double(k) / (count - 1) : 1.0;
        const double price = k + 1 == count ? close : qBound(floor, open + walk + bend * share, ceiling);
        // The day opens and closes with a trade; a quiet minute without one stays at the price before.
        qint64 traded = DemoVolumes::Minute(instrument, minuteLots, units(2 * k + 1), activity);
        if (k == 0 || k + 1 == count)
            traded = qMax<qint64>(traded, instrument.lot);
        if (traded > 0)
            last = round(price);
        each(k, last, traded);
    }
}

QList<DemoMinute> DemoMinutes::Bridge(const Instrument& instrument, qint64 tradingDay, const QList<qint64>& times,
                                      double open, double close, double floor, double ceiling,
                                      const std::function<double(double)>& round, const Units& units,
                                      double activity)
{
    QList<DemoMinute> day;
    day.reserve(times.size());
    Bridge(
        instrument, int(times.size()), open, close, floor, ceiling, round, units,
        [&](int k, double price, qint64 traded) { Append(day, tradingDay, times[k], price, traded); }, activity);
    return day;
}

// Gives fewer than `count` minutes when the sessions have fewer. The infinite bounds switch the
// band off, so just the grid shapes the prices between open and close.
QList<DemoMinute> DemoMinutes::Day(const Instrument& instrument, qint64 tradingDay, int count, double open,
                                   double close)
{
    // Offsets from the given midnight, as the extended hours' single session is laid out.
    QList<qint64> times;
    for (const int start : SessionMinutes(instrument))
        if (times.size() < count)
            times << tradingDay + start;
    const DemoPriceGrid grid(instrument);
    return Bridge(instrument, tradingDay, times, open, close, -HUGE_VAL, HUGE_VAL,
                  [grid](double price) { return grid.Nearest(price); }, UnitsOf(SeedOf(instrument, tradingDay)));
}

// The XOR with a constant gives this walk other numbers than Day draws for the same instrument and
// date. The open is pulled into the band first, as the spread of the moves is a share of it.
DemoMinutes::Walker::Walker(const Instrument& instrument, qint64 tradingDay)
    : m_tradingDay(tradingDay)
    , m_spans(DemoMarketClock::Spans(instrument, tradingDay))
    , m_key(SeedOf(instrument, tradingDay) ^ 0x2545f491u)
    , m_floor(LimitDown(instrument))
    , m_ceiling(LimitUp(instrument))
    , m_minuteLots(DemoVolumes::MinuteLots(instrument))
    , m_activity(DemoVolumes::DayLevel(instrument, tradingDay))
{
    for (const auto& [start, end] : m_spans)
        m_count += int((end - start + 59) / 60);
    m_open = qBound(m_floor, instrument.open, m_ceiling);
    m_spread = kUniformSpread * instrument.step * m_open;
}

// Counts the minute down through the spans: with two spans of 150 minutes, minute 150 is the start
// of the second. A minute past the last span gives that span's end, and a day without spans its
// midnight.
qint64 DemoMinutes::Walker::TimeOf(int minute) const
{
    for (const auto& [start, end] : m_spans) {
        const int minutes = int((end - start + 59) / 60);
        if (minute < minutes)
            return start + 60 * qint64(minute);
        minute -= minutes;
    }
    return m_spans.isEmpty() ? m_tradingDay : m_spans.last().second;
}

// Resumes at m_made from the saved walk and totals. As the draws depend on the minute's number
// alone, walking in several calls gives the same whole minutes as walking in one.
void DemoMinutes::Walker::WalkTo(const Instrument& instrument, int count, qint64 now, const EachMinute& each)
{
    count = qBound(0, count, m_count);
    const Units units = UnitsOf(m_key);
    // The walk runs between the grid's prices; the minutes trade at the nearest of them.
    const DemoPriceGrid grid(instrument);
    for (int k = m_made; k < count; ++k) {
        const double walk = k == 0 ? m_open : qBound(m_floor, m_walk + m_spread * (2 * units(2 * k) - 1), m_ceiling);
        const qint64 time = TimeOf(k);
        qint64 traded = DemoVolumes::Minute(instrument, m_minuteLots, units(2 * k + 1), m_activity);
        // The current minute has traded only as far as it has gone; the day opens with a trade.
        const bool partial = k + 1 == count && now < time + 60;
        // Whole lots in proportion to the seconds gone: 1,000 shares in lots of 100, 30 seconds
        // in, make 10 * 30 / 60 = 5 lots, or 500. The cut comes before the opening minimum below,
        // which would otherwise be cut away.
        if (partial)
            traded = traded / instrument.lot * (now - time + 1) / 60 * instrument.lot;
        if (k == 0)
            traded = qMax<qint64>(traded, instrument.lot);
        // A quiet minute without a trade stays at the price before.
        const double price = k == 0 || traded > 0 ? grid.Nearest(qBound(m_floor, walk, m_ceiling)) : m_last.price;
        const double previous = k == 0 ? price : m_last.price;
        const DemoMinute minute{m_tradingDay,
                                time,
                                price,
                                m_last.volume + traded,
                                m_last.amount + double(traded) * price,
                                previous,
                                qMax(previous, price),
                                qMin(previous, price)};
        if (each)
            each(minute);
        // Leaving before the state is saved makes the next call walk this minute again from the
        // same start with the same draws, so its volume grows and isn't added twice.
        if (partial)
            break;
        m_walk = walk;
        m_last = minute;
        m_made = k + 1;
    }
}

QList<DemoMinute> DemoMinutes::MadeDay(const Instrument& instrument, qint64 now)
{
    QList<DemoMinute> day;
    MadeDay(instrument, now, [&day](const DemoMinute& minute) { day << minute; });
    return day;
}

// Walks from the open on each call with a Walker of its own; a caller that looks repeatedly saves
// work by keeping a Walker.
void DemoMinutes::MadeDay(const Instrument& instrument, qint64 now, const EachMinute& each)
{
    const DemoMarketClock::Position position = DemoMarketClock::At(instrument, now);
    Walker(instrument, position.tradingDay).WalkTo(instrument, position.begun, now, each);
}

// Rounded down here and up in LimitDown, so both limits stay inside the band. On a grid of 0.01 a
// previous close of 10.03 gives 11.033 → 11.03 and 9.027 → 9.03.
double DemoMinutes::LimitUp(const Instrument& instrument)
{
    return DemoPriceGrid(instrument).Floor(instrument.preClose * (1 + kLimit));
}

double DemoMinutes::LimitDown(const Instrument& instrument)
{
    return DemoPriceGrid(instrument).Ceil(instrument.preClose * (1 - kLimit));
}

quote::ResponseMin DemoMinuteBody(const QList<DemoMinute>& minutes)
{
    quote::ResponseMin body;
    for (const DemoMinute& minute : minutes) {
        quote::Min* row = body.add_mindata();
        row->set_tradingday(minute.tradingDay);
        row->set_time(minute.time);
        row->set_price(minute.price);
        row->set_volume(minute.volume);
        row->set_amount(minute.amount);
    }
    return body;
}

} // namespace KestDemo
