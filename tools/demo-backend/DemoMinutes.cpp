#include "DemoMinutes.h"

#include "DemoMarketClock.h"
#include "quote/service.pb.h"

#include <QtGlobal>

#include <cmath>
#include <random>

namespace KestDemo {

namespace {

constexpr qint64 kDay = 86400;
// Mainland instruments stop at ±10 % of the previous close; the others get the same band
// here so that a long demo run never drifts far.
constexpr double kLimit = 0.10;

double Round(double price, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    return std::round(price * scale) / scale;
}

quint32 SeedOf(const Instrument& instrument, qint64 tradingDay)
{
    return qHash(instrument.exchange + QLatin1Char('|') + instrument.code) ^ quint32(tradingDay / kDay);
}

// Adds the minute that starts `start` seconds after midnight, ends at `price` and traded
// `traded` shares: its range runs from the minute before's price.
void Append(QList<DemoMinute>& day, qint64 tradingDay, int start, double price, qint64 traded)
{
    const double previous = day.isEmpty() ? price : day.last().price;
    const qint64 volume = (day.isEmpty() ? 0 : day.last().volume) + traded;
    const double amount = (day.isEmpty() ? 0 : day.last().amount) + double(traded) * price;
    day << DemoMinute{tradingDay, tradingDay + start, price, volume, amount,
                      previous, qMax(previous, price), qMin(previous, price)};
}

} // namespace

QList<int> DemoMinutes::SessionMinutes(const Instrument& instrument)
{
    QList<int> minutes;
    for (int i = 0; i + 1 < instrument.sessions.size(); i += 2) {
        const int start = instrument.sessions[i] / 100 * 3600 + instrument.sessions[i] % 100 * 60;
        const int end = instrument.sessions[i + 1] / 100 * 3600 + instrument.sessions[i + 1] % 100 * 60;
        for (int t = start; t < end; t += 60)
            minutes << t;
    }
    return minutes;
}

int DemoMinutes::MinuteIndexAt(const Instrument& instrument, int secondsOfDay)
{
    const QList<int> minutes = SessionMinutes(instrument);
    for (int i = 0; i < minutes.size(); ++i)
        if (secondsOfDay >= minutes[i] && secondsOfDay < minutes[i] + 60)
            return i;
    return -1;
}

QList<DemoMinute> DemoMinutes::Day(const Instrument& instrument, qint64 tradingDay, int count, double open,
                                   double close)
{
    const QList<int> starts = SessionMinutes(instrument);
    count = qBound(0, count, int(starts.size()));
    QList<DemoMinute> day;
    if (count == 0)
        return day;
    // A walk, then bent so that it ends at the close: a path that looks traded and meets
    // the snapshot's price.
    std::mt19937 random(SeedOf(instrument, tradingDay));
    std::normal_distribution<double> move(0.0, instrument.step * open);
    std::uniform_int_distribution<int> lots(kLeastLots, kMostLots);
    QList<double> walk{0.0};
    for (int i = 1; i < count; ++i)
        walk << walk.last() + move(random);
    const double bend = (close - open) - walk.last();
    for (int i = 0; i < count; ++i) {
        const double share = count > 1 ? double(i) / (count - 1) : 1.0;
        const double price = Round(open + walk[i] + bend * share, instrument.decimals);
        Append(day, tradingDay, starts[i], price, qint64(lots(random)) * instrument.lot);
    }
    return day;
}

QList<DemoMinute> DemoMinutes::Walk(const Instrument& instrument, qint64 tradingDay, int count, double open,
                                    double floor, double ceiling)
{
    const QList<int> starts = SessionMinutes(instrument);
    count = qBound(0, count, int(starts.size()));
    std::mt19937 random(SeedOf(instrument, tradingDay) ^ 0x2545f491u);
    std::normal_distribution<double> move(0.0, instrument.step * open);
    std::uniform_int_distribution<int> lots(kLeastLots, kMostLots);
    QList<DemoMinute> day;
    double price = Round(open, instrument.decimals);
    for (int i = 0; i < count; ++i) {
        const double step = move(random);
        const qint64 traded = qint64(lots(random)) * instrument.lot;
        if (i > 0)
            price = Round(qBound(floor, price + step, ceiling), instrument.decimals);
        Append(day, tradingDay, starts[i], price, traded);
    }
    return day;
}

QList<DemoMinute> DemoMinutes::MadeDay(const Instrument& instrument, qint64 now)
{
    QList<DemoMinute> day =
        Walk(instrument, DemoMarketClock::TradingDay(instrument, now), DemoMarketClock::MinutesBegun(instrument, now),
             qBound(LimitDown(instrument), instrument.open, LimitUp(instrument)), LimitDown(instrument),
             LimitUp(instrument));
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
    const double scale = std::pow(10.0, instrument.decimals);
    return std::floor(instrument.preClose * (1 + kLimit) * scale + 1e-6) / scale;
}

double DemoMinutes::LimitDown(const Instrument& instrument)
{
    const double scale = std::pow(10.0, instrument.decimals);
    return std::ceil(instrument.preClose * (1 - kLimit) * scale - 1e-6) / scale;
}

QList<DemoMinute> DemoMinutes::EarlierDays(const Instrument& instrument, qint64 tradingDay, int days)
{
    const int perDay = int(SessionMinutes(instrument).size());
    QList<QList<DemoMinute>> newestFirst;
    double close = instrument.preClose;
    for (int k = 1; k <= days; ++k) {
        const qint64 day = DemoMarketClock::DaysBefore(instrument, tradingDay, k);
        std::mt19937 random(SeedOf(instrument, day) ^ 0x5bd1e995u);
        std::uniform_real_distribution<double> gap(-0.015, 0.015);
        const double open = Round(close * (1 + gap(random)), instrument.decimals);
        newestFirst << Day(instrument, day, perDay, open, close);
        close = open;
    }
    QList<DemoMinute> oldestFirst;
    for (int k = newestFirst.size() - 1; k >= 0; --k)
        oldestFirst << newestFirst[k];
    return oldestFirst;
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
