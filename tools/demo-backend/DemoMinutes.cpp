#include "DemoMinutes.h"

#include "DemoMarketClock.h"
#include "DemoPriceGrid.h"
#include "MarketTables.h"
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

quint64 SeedOf(const Instrument& instrument, qint64 tradingDay)
{
    return DemoMinutes::PathSeed(instrument) << 20 ^ quint64(tradingDay / kDay);
}

// Adds the minute that starts at `time`, ends at `price` and traded `traded` shares: its
// range runs from the minute before's price.
void Append(QList<DemoMinute>& day, qint64 tradingDay, qint64 time, double price, qint64 traded)
{
    const double previous = day.isEmpty() ? price : day.last().price;
    const qint64 volume = (day.isEmpty() ? 0 : day.last().volume) + traded;
    const double amount = (day.isEmpty() ? 0 : day.last().amount) + double(traded) * price;
    day << DemoMinute{tradingDay, time, price, volume, amount, previous, qMax(previous, price), qMin(previous, price)};
}

qint64 TradedOf(const Instrument& instrument, double unit, double activity = 1)
{
    const double lots = DemoMinutes::kLeastLots + (DemoMinutes::kMostLots - DemoMinutes::kLeastLots + 1) * unit;
    return qMax<qint64>(1, qint64(lots * activity)) * instrument.lot;
}

} // namespace

QList<int> DemoMinutes::SessionMinutes(const Instrument& instrument)
{
    QList<int> minutes;
    for (const DemoMarketClock::Session& session : DemoMarketClock::SessionsOf(instrument))
        for (int t = session.start; t < session.end; t += 60)
            minutes << t;
    return minutes;
}

quint64 DemoMinutes::PathSeed(const Instrument& instrument)
{
    if (ExchangeToMarket.value(instrument.exchange) == QLatin1String("FU"))
        return qHash(instrument.exchange);
    return qHash(instrument.exchange + QLatin1Char('|') + instrument.code);
}

DemoMinutes::Units DemoMinutes::UnitsOf(quint64 key)
{
    return [key](int k) {
        quint64 z = key + 0x9e3779b97f4a7c15ULL * quint64(k + 1);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        z ^= z >> 31;
        return double(z >> 11) / double(1ULL << 53);
    };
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
    double walk = 0;
    for (int k = 0; k < count; ++k) {
        if (k > 0)
            walk += move(k);
        const double share = count > 1 ? double(k) / (count - 1) : 1.0;
        const double price = k + 1 == count ? close : qBound(floor, open + walk + bend * share, ceiling);
        each(k, round(price), TradedOf(instrument, units(2 * k + 1), activity));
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

QList<DemoMinute> DemoMinutes::Walk(const Instrument& instrument, qint64 tradingDay, int count, double open,
                                    double floor, double ceiling)
{
    const QList<qint64> times = DemoMarketClock::MinuteTimes(instrument, tradingDay);
    count = qBound(0, count, int(times.size()));
    const Units units = UnitsOf(SeedOf(instrument, tradingDay) ^ 0x2545f491u);
    const double spread = kUniformSpread * instrument.step * open;
    QList<DemoMinute> day;
    day.reserve(count);
    // The walk runs between the grid's prices; the minutes trade at the nearest of them.
    const DemoPriceGrid grid(instrument);
    double walk = open;
    for (int k = 0; k < count; ++k) {
        if (k > 0)
            walk = qBound(floor, walk + spread * (2 * units(2 * k) - 1), ceiling);
        Append(day, tradingDay, times[k], grid.Nearest(qBound(floor, walk, ceiling)),
               TradedOf(instrument, units(2 * k + 1)));
    }
    return day;
}

QList<DemoMinute> DemoMinutes::MadeDay(const Instrument& instrument, qint64 now)
{
    const DemoMarketClock::Position position = DemoMarketClock::At(instrument, now);
    QList<DemoMinute> day = Walk(instrument, position.tradingDay, position.begun,
                                 qBound(LimitDown(instrument), instrument.open, LimitUp(instrument)),
                                 LimitDown(instrument), LimitUp(instrument));
    // The current minute has traded only as far as it has gone.
    if (!day.isEmpty() && now < day.last().time + 60) {
        DemoMinute& current = day.last();
        const qint64 before = day.size() > 1 ? day[day.size() - 2].volume : 0;
        const double amountBefore = day.size() > 1 ? day[day.size() - 2].amount : 0;
        const qint64 lots = (current.volume - before) / instrument.lot;
        const qint64 part = qMax<qint64>(1, lots * (now - current.time + 1) / 60);
        current.volume = before + part * instrument.lot;
        current.amount = amountBefore + double(part * instrument.lot) * current.price;
    }
    return day;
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
