#include "DemoMinutes.h"

#include "DemoMarketClock.h"
#include "DemoPriceGrid.h"
#include "DemoVolumes.h"
#include "quote/service.pb.h"

#include <QtGlobal>

#include <cmath>
#include <limits>

namespace KestDemo {

namespace {

constexpr qint64 kDay = 86400;
// Mainland instruments stop at ±10 % of the previous close; the others get the same band
// here so that a long demo run never drifts far.
constexpr double kLimit = 0.10;
// A uniform move of this many steps has the deviation of one step.
const double kUniformSpread = std::sqrt(3.0);

quint64 SeedOf(const Instrument& instrument, qint64 tradingDay)
{
    return DemoMinutes::PathSeed(instrument) << 20 ^ quint64(tradingDay / kDay);
}

} // namespace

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

int DemoMinutes::SessionMinuteCount(const Instrument& instrument)
{
    int count = 0;
    for (const DemoMarketClock::Session& session : DemoMarketClock::SessionsOf(instrument))
        if (session.end > session.start)
            count += (session.end - session.start + 59) / 60;
    return count;
}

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
    const auto move = [&](int k) { return spread * (2 * units(2 * k) - 1); };
    double end = 0;
    for (int k = 1; k < count; ++k)
        end += move(k);
    const double bend = close - open - end;
    const double minuteLots = DemoVolumes::MinuteLots(instrument);
    double walk = 0;
    double last = open;
    for (int k = 0; k < count; ++k) {
        if (k > 0)
            walk += move(k);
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

namespace {

// The free walk of a day's first `count` minutes from `open`, each as it ends; `now` cuts the
// current minute to the part of it that has gone.
void WalkMinutes(const Instrument& instrument, qint64 tradingDay, int count, double open, double floor,
                 double ceiling, qint64 now, const DemoMinutes::EachMinute& each)
{
    const QList<qint64> times = DemoMarketClock::MinuteTimes(instrument, tradingDay);
    count = qBound(0, count, int(times.size()));
    const DemoMinutes::Units units = DemoMinutes::UnitsOf(SeedOf(instrument, tradingDay) ^ 0x2545f491u);
    const double spread = kUniformSpread * instrument.step * open;
    // The walk runs between the grid's prices; the minutes trade at the nearest of them.
    const DemoPriceGrid grid(instrument);
    const double minuteLots = DemoVolumes::MinuteLots(instrument);
    const double activity = DemoVolumes::DayLevel(instrument, tradingDay);
    double walk = open;
    DemoMinute minute;
    for (int k = 0; k < count; ++k) {
        if (k > 0)
            walk = qBound(floor, walk + spread * (2 * units(2 * k) - 1), ceiling);
        qint64 traded = DemoVolumes::Minute(instrument, minuteLots, units(2 * k + 1), activity);
        // The current minute has traded only as far as it has gone; the day opens with a trade.
        if (k + 1 == count && now < times[k] + 60)
            traded = traded / instrument.lot * (now - times[k] + 1) / 60 * instrument.lot;
        if (k == 0)
            traded = qMax<qint64>(traded, instrument.lot);
        // A quiet minute without a trade stays at the price before.
        const double price = k == 0 || traded > 0 ? grid.Nearest(qBound(floor, walk, ceiling)) : minute.price;
        const double previous = k == 0 ? price : minute.price;
        minute = DemoMinute{tradingDay,
                            times[k],
                            price,
                            minute.volume + traded,
                            minute.amount + double(traded) * price,
                            previous,
                            qMax(previous, price),
                            qMin(previous, price)};
        each(minute);
    }
}

} // namespace

QList<DemoMinute> DemoMinutes::Walk(const Instrument& instrument, qint64 tradingDay, int count, double open,
                                    double floor, double ceiling)
{
    QList<DemoMinute> day;
    WalkMinutes(instrument, tradingDay, count, open, floor, ceiling, std::numeric_limits<qint64>::max(),
                [&day](const DemoMinute& minute) { day << minute; });
    return day;
}

QList<DemoMinute> DemoMinutes::MadeDay(const Instrument& instrument, qint64 now)
{
    QList<DemoMinute> day;
    MadeDay(instrument, now, [&day](const DemoMinute& minute) { day << minute; });
    return day;
}

void DemoMinutes::MadeDay(const Instrument& instrument, qint64 now, const EachMinute& each)
{
    const DemoMarketClock::Position position = DemoMarketClock::At(instrument, now);
    WalkMinutes(instrument, position.tradingDay, position.begun,
                qBound(LimitDown(instrument), instrument.open, LimitUp(instrument)), LimitDown(instrument),
                LimitUp(instrument), now, each);
}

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
